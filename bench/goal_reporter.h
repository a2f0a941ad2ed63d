// The console reporter of the bench programs, keeping each case's time per
// iteration (the median when repeated) so that main can print its goal lines:
//     goal NAME MEASURED TARGET met|missed
// which scripts/bench gathers into its summary.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace vx::bench {

class GoalReporter : public benchmark::ConsoleReporter {
public:
    GoalReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                seconds_[r.run_name.function_name] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Seconds per iteration of the named case, or a negative value when it did not run.
    double seconds(const std::string& name) const {
        auto t = seconds_.find(name);
        return t == seconds_.end() ? -1.0 : t->second;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace vx::bench
