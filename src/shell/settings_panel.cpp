/*
 * Builds the panel's rows from one table of items, each holding functions that read its value as
 * an index, write an index back and name it. Keyboard and pointer input end in step or boundKey,
 * which alter a copy of the current settings and hand it to change. There the copy becomes
 * current, is applied through the hook and then saved, entry by entry. Row numbers are counted
 * from the current section and the settings hidden on this host, so the same number means another
 * item once the section changes.
 */
#include "shell/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "overlay/canvas_drawing.h"

namespace vx {

namespace {

// Indexed by the value of SettingsSection, so the order here must stay that of the enum.
constexpr const char* kSectionNames[kSettingsSections] = {"Display", "Sound", "Controls", "Interface"};
// An item's value is an index into this list; ascending order is what makes Right raise the
// sensitivity and Left lower it.
constexpr double kSensitivities[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0};
constexpr int kScales = 8;  // window scales 1 to 8 (320x240 to 2560x1920)

std::string offOn(int i) { return i ? "On" : "Off"; }

// std::to_string gives six decimals: 1.25 comes as "1.250000" and is cut to "1.25", 2.0 comes as
// "2.000000", is cut to "2." and then loses its point. The point also stops the loop, so zeros
// before it stay, as in "10".
std::string decimalText(double v) {
    std::string s = std::to_string(v);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// An item: count values 0..count-1, read from and written into the settings.
struct SettingsPanel::Item {
    // Together with shown(), this decides which rows exist; within a section, rows follow the
    // order of the table.
    SettingsSection section;
    std::string label;
    // Also what the apply hook receives and what notHere is matched against, so it must be spelt
    // as in the file.
    std::string setting;  // its entry's name in the file
    int count = 2;
    // Must return an index within 0..count-1, as name may use it to index an array; settings
    // outside the offered range have to be clamped here.
    std::function<int(const Settings&)> get;
    std::function<void(Settings&, int)> set;
    // Takes the settings as well as the index because the window scale's text also depends on the
    // window size set.
    std::function<std::string(const Settings&, int)> name;
    // Set for key items alone: it makes Enter wait for a key, and makes change look for other
    // actions whose keys moved.
    std::optional<HostKey> binding;  // the action whose key this is
};

namespace {

// The table is built on the first call and not altered afterwards, so the references item()
// returns stay valid.
const std::vector<SettingsPanel::Item>& items() {
    using S = SettingsSection;
    static const std::vector<SettingsPanel::Item> table = [] {
        std::vector<SettingsPanel::Item> t;
        // The stored functions outlive this call, so they capture the member pointer by value.
        auto toggle = [&](S section, const char* label, const char* setting, bool Settings::*field) {
            t.push_back({section, label, setting, 2, [field](const Settings& s) { return s.*field ? 1 : 0; },
                         [field](Settings& s, int i) { s.*field = i != 0; },
                         [](const Settings&, int i) { return offOn(i); }, std::nullopt});
        };
        // A scale of 0 or less reads as 3, which is index 2; a scale above 8 reads as index 7, the
        // last one.
        t.push_back({S::Display, "Window scale", "scale", kScales,
                     [](const Settings& s) { return std::clamp(s.scale > 0 ? s.scale : 3, 1, kScales) - 1; },
                     [](Settings& s, int i) {
                         // Index 0 is scale 1. The window size is cleared with it, or the name
                         // below would go on showing that size instead of the scale.
                         s.scale = i + 1;
                         s.window.clear();
                     },
                     [](const Settings& s, int i) {
                         // With a window size set, every index has that size as its name;
                         // otherwise index 2 gives "3x  960x720".
                         if (!s.window.empty()) return s.window;
                         return std::to_string(i + 1) + "x  " + std::to_string(320 * (i + 1)) + "x" +
                                std::to_string(240 * (i + 1));
                     },
                     std::nullopt});
        toggle(S::Display, "Full screen", "fullscreen", &Settings::fullscreen);
        toggle(S::Display, "Integer scaling", "integer-scaling", &Settings::integerScaling);
        // The index is the value of PictureFilter itself, so the names below must follow the
        // enum's order and count must equal the number of names.
        t.push_back({S::Display, "Picture filter", "filter", 3, [](const Settings& s) { return static_cast<int>(s.filter); },
                     [](Settings& s, int i) { s.filter = static_cast<PictureFilter>(i); },
                     [](const Settings&, int i) -> std::string {
                         constexpr const char* names[] = {"Sharp pixels", "Smooth", "Scanlines"};
                         return names[i];
                     },
                     std::nullopt});
        // Rounds to the nearest ten per cent: 74 gives index 7 and 75 gives index 8. The stored
        // volume stays 74 until a step is made, and one step up from there sets 80.
        t.push_back({S::Sound, "Volume", "volume", 11, [](const Settings& s) { return std::clamp((s.volume + 5) / 10, 0, 10); },
                     [](Settings& s, int i) { s.volume = 10 * i; },
                     [](const Settings&, int i) { return std::to_string(10 * i) + "%"; }, std::nullopt});
        toggle(S::Sound, "Mute", "mute", &Settings::mute);
        // Being constexpr, it can be used in the function below without a capture.
        constexpr int sensitivities = static_cast<int>(std::size(kSensitivities));
        t.push_back({S::Controls, "Mouse sensitivity", "mouse-sensitivity", sensitivities,
                     [](const Settings& s) {
                         // Finds the listed value nearest to the stored one, which may come from
                         // the file and lie between two. A tie keeps the lower: 1.75 is 0.25 from
                         // both 1.5 and 2, so index 5, which is 1.5, stands.
                         int best = 0;
                         for (int i = 1; i < sensitivities; ++i)
                             if (std::abs(kSensitivities[i] - s.mouseSensitivity) <
                                 std::abs(kSensitivities[best] - s.mouseSensitivity))
                                 best = i;
                         return best;
                     },
                     [](Settings& s, int i) { s.mouseSensitivity = kSensitivities[i]; },
                     [](const Settings&, int i) { return decimalText(kSensitivities[i]); }, std::nullopt});
        // The order here is the order of the rows in the Controls section.
        constexpr std::pair<HostKey, const char*> keys[] = {
            {HostKey::Help, "Help"},           {HostKey::HelpPage, "Help page"},
            {HostKey::Pause, "Pause"},
            {HostKey::Tags, "Tags"},           {HostKey::Pointers, "Arrows"},
            {HostKey::Menu, "Menu"},           {HostKey::Slower, "Slower"},
            {HostKey::Faster, "Faster"},       {HostKey::QuickSave, "Quick save"},
            {HostKey::QuickLoad, "Quick load"}, {HostKey::Screenshot, "Screenshot"},
        };
        for (const auto& key : keys) {
            const HostKey action = key.first;
            const char* label = key.second;
            // The index into Settings::keys; it and the action are captured by value, since the
            // functions are called long after this loop.
            const auto a = static_cast<size_t>(action);
            // The value is a BindableKey's number. Writing goes through bindKey rather than
            // straight into keys, because giving an action a key can move another action's key
            // too.
            t.push_back({S::Controls, std::string(label) + " key", keySettingName(action), kBindableKeyCount,
                         [a](const Settings& s) { return static_cast<int>(s.keys[a]); },
                         [action](Settings& s, int i) { bindKey(s.keys, action, static_cast<BindableKey>(i)); },
                         [](const Settings&, int i) { return std::string(bindableKeyName(static_cast<BindableKey>(i))); },
                         action});
        }
        // Stored as 1 to 4 but counted from 0; a size outside that range shows as the nearest end.
        t.push_back({S::Interface, "Text size", "text-size", 4, [](const Settings& s) { return std::clamp(s.textSize, 1, 4) - 1; },
                     [](Settings& s, int i) { s.textSize = i + 1; },
                     [](const Settings&, int i) { return std::to_string(i + 1); }, std::nullopt});
        // As with the filter, the index is the enum's value, so the names must keep the order of
        // TagColours.
        t.push_back({S::Interface, "Tag colours", "tag-colours", 3, [](const Settings& s) { return static_cast<int>(s.tagColours); },
                     [](Settings& s, int i) { s.tagColours = static_cast<TagColours>(i); },
                     [](const Settings&, int i) -> std::string {
                         constexpr const char* names[] = {"Blue/orange", "Blue/yellow", "Sky/vermilion"};
                         return names[i];
                     },
                     std::nullopt});
        return t;
    }();
    return table;
}

}  // namespace

// The file is held by reference, while the settings are a copy of the panel's own that opened()
// refreshes.
SettingsPanel::SettingsPanel(SettingsFile& file, const Settings& now, Hooks hooks)
    : file_(file), now_(now), hooks_(std::move(hooks)) {}

// The section is left as it was, so the panel comes back where the player last looked. Row 0
// exists in every section, and a wait for a key does not survive a reopening.
void SettingsPanel::opened(const Settings& now) {
    now_ = now;
    selected_ = 0;
    capturing_ = false;
}

bool SettingsPanel::shown(const Item& i) const {
    return std::find(hooks_.notHere.begin(), hooks_.notHere.end(), i.setting) == hooks_.notHere.end();
}

// Starts at two for the section row and Back: Sound with its volume and mute both shown has four
// rows.
int SettingsPanel::rowCount() const {
    int n = 2;
    for (const Item& i : items()) n += i.section == section_ && shown(i) ? 1 : 0;
    return n;
}

// Row 1 is the first shown item of the section. The count stands last in the condition so that
// only items passing the first two tests are counted.
const SettingsPanel::Item& SettingsPanel::item(int row) const {
    int n = 0;
    for (const Item& i : items())
        if (i.section == section_ && shown(i) && ++n == row) return i;
    return items().front();  // not reached: rows 1 .. rowCount() - 2 are items
}

std::string SettingsPanel::label(int row) const {
    if (row == 0) return "Section";
    if (isBack(row)) return "Back";
    return item(row).label;
}

std::string SettingsPanel::value(int row) const {
    if (row == 0) return kSectionNames[static_cast<int>(section_)];
    if (isBack(row)) return "";
    const Item& i = item(row);
    // Replaces the value only while shown; now_ still holds the old key, so giving up the wait
    // needs no undoing.
    if (capturing_ && row == selected_) return "press a key";
    return i.name(now_, i.get(now_));
}

// The item's entry is applied and saved, and with a key, every key a swap
// moved too.
void SettingsPanel::change(const Item& changed, const Settings& next) {
    // Kept from before the assignment, because the keys are compared with it below to find those
    // that moved.
    const Settings before = now_;
    now_ = next;
    // The changed item's entry goes first, then those of the other actions whose keys differ.
    std::vector<std::string> names = {changed.setting};
    // If Help takes the key Pause had and Pause gets Help's old one, both entries must be written,
    // or the file would name one key twice.
    if (changed.binding)
        for (int k = 0; k < kHostKeyCount; ++k)
            if (static_cast<HostKey>(k) != *changed.binding &&
                before.keys[static_cast<size_t>(k)] != now_.keys[static_cast<size_t>(k)])
                names.push_back(keySettingName(static_cast<HostKey>(k)));
    // Applied before it is saved, so a change takes effect even when the file cannot be written.
    for (const std::string& name : names) {
        if (hooks_.apply) hooks_.apply(now_, name);
        // A file that gives the window's size keeps giving it: the scale is
        // written there as that size (both entries at once would be a fault).
        Settings written = now_;
        // Only the copy made for writing gets a window size; now_ goes on holding the scale alone.
        // Scale 2 is written as "640x480".
        std::string entry = name;
        if (name == "scale" && !file_.settings.window.empty()) {
            entry = "window";
            written.window = std::to_string(320 * now_.scale) + "x" + std::to_string(240 * now_.scale);
        }
        const SettingsSave saved = saveSetting(file_, entry, written);
        // The flag is not cleared again, so a file that cannot be written brings one message and
        // not one for every step.
        if (!saved.saved && !toldSaveFault_ && hooks_.tell) {
            toldSaveFault_ = true;
            hooks_.tell("Settings not saved: " + saved.why);
        } else if (saved.rewritten && hooks_.tell) {
            hooks_.tell("The settings file was written afresh: its comments are gone");
        }
    }
}

void SettingsPanel::step(int row, int by, bool wrap) {
    if (row == 0) {
        // The number of sections is added before the remainder to avoid a negative one: from
        // Display, -1 gives (0 - 1 + 4) % 4 = 3, Interface. Callers have row 0 selected here, so
        // the selection stays valid though the row count may change.
        section_ = static_cast<SettingsSection>((static_cast<int>(section_) + by + kSettingsSections) % kSettingsSections);
        return;
    }
    if (isBack(row)) return;
    const Item& i = item(row);
    const int at = i.get(now_);
    int to = at + by;
    // The remainder of a negative number is negative in C++, hence the second one: with 3 values,
    // -1 becomes 2. Without wrap, the clamp below stops at the ends.
    if (wrap) to = (to % i.count + i.count) % i.count;
    to = std::clamp(to, 0, i.count - 1);
    // At an end nothing is applied and the file is not touched.
    if (to == at) return;
    Settings next = now_;
    i.set(next, to);
    change(i, next);
}

// Enter on a row: true when it leaves the panel.
bool SettingsPanel::act(int row) {
    if (isBack(row)) return true;
    // Row 0 has no item, so it must be ruled out before item() is asked.
    if (row > 0 && item(row).binding) {
        // The wait belongs to selected_, which both callers have already set to this row.
        capturing_ = true;
        return false;
    }
    step(row, 1, true);
    return false;
}

bool SettingsPanel::key(PanelKey k) {
    if (capturing_) {
        // Only a key that can be bound ends the wait, or Esc.
        if (k == PanelKey::Back) capturing_ = false;
        return false;
    }
    const int n = rowCount();
    switch (k) {
        // Adding n - 1 is one step back without going below zero: from row 0 of 4, (0 + 3) % 4 =
        // 3, which is Back.
        case PanelKey::Up: selected_ = (selected_ + n - 1) % n; break;
        case PanelKey::Down: selected_ = (selected_ + 1) % n; break;
        // Left and Right stop at an item's first and last value; only the section goes round.
        case PanelKey::Left: step(selected_, -1, selected_ == 0); break;
        case PanelKey::Right: step(selected_, 1, selected_ == 0); break;
        case PanelKey::Enter: return act(selected_);
        case PanelKey::Back: return true;
        case PanelKey::Erase: break;  // no text is typed here
    }
    return false;
}

bool SettingsPanel::boundKey(BindableKey k) {
    if (!capturing_) return false;
    capturing_ = false;
    // While a wait is on, key and pointer return before they can move the selection, so this is
    // still the row it began on.
    const Item& i = item(selected_);
    Settings next = now_;
    i.set(next, static_cast<int>(k));
    // Pressing the key the action already has saves nothing, yet still ends the wait and counts as
    // taken.
    if (!(next == now_)) change(i, next);
    return true;
}

bool SettingsPanel::pointer(int width, int height, int x, int y, bool click) {
    if (capturing_) {
        // A click elsewhere gives the wait up.
        if (click) capturing_ = false;
        return false;
    }
    // Needs the size the panel was drawn at, or rows and arrows would be looked for in the wrong
    // place.
    const SettingsLayout l = layout(width, height);
    for (int r = 0; r < static_cast<int>(l.rows.size()); ++r) {
        const SettingsRowLayout& row = l.rows[static_cast<size_t>(r)];
        if (!row.whole.contains(x, y)) continue;
        // Hovering is enough to select; the click then works on the row just selected.
        selected_ = r;
        if (!click) return false;
        const bool section = r == 0;
        // Back has areas for arrows in its layout too, but they are not drawn, so a click on them
        // leaves the panel like one anywhere else on that row.
        if (!isBack(r) && row.less.contains(x, y)) step(r, -1, section);
        else if (!isBack(r) && row.more.contains(x, y)) step(r, 1, section);
        else return act(r);
        return false;
    }
    return false;
}

// In whole multiples of one step (a font pixel at 320 window pixels across),
// as the shell's other panels. The rows are as wide as the widest of every
// section, so the panel keeps its size when the section changes.
SettingsLayout SettingsPanel::layout(int width, int height) const {
    SettingsLayout l;
    // A 960x720 window gives 3; one smaller than 320x240 would give 0 and is held at 1.
    const int k = std::max(1, std::min(width / 320, height / 240));
    l.scale = k;
    l.titleScale = 2 * k;
    int labelW = textWidth("Section", k), valueW = 0;
    for (const Item& i : items()) {
        if (!shown(i)) continue;
        labelW = std::max(labelW, textWidth(i.label, k));
        // Every possible value is measured, not just the current one, so the arrows stay put while
        // a value is stepped.
        for (int v = 0; v < i.count; ++v) valueW = std::max(valueW, textWidth(i.name(now_, v), k));
    }
    for (const char* s : kSectionNames) valueW = std::max(valueW, textWidth(s, k));
    valueW = std::max(valueW, textWidth("press a key", k));
    const int pad = 8 * k, rowH = 11 * k, arrowW = 10 * k, gap = 8 * k;
    // The longest section's row count, which sets the height for all of them.
    int most = 0;
    for (int s = 0; s < kSettingsSections; ++s) {
        int n = 2;
        for (const Item& i : items()) n += static_cast<int>(i.section) == s && shown(i) ? 1 : 0;
        most = std::max(most, n);
    }
    const int rowW = labelW + gap + arrowW + valueW + arrowW;
    const int titleH = 8 * l.titleScale + 8 * k;
    const int w = rowW + 2 * pad, h = titleH + most * rowH + 2 * pad;
    const int x0 = (width - w) / 2, y0 = (height - h) / 2;
    // Corners are inclusive, hence the - 1 here and in the row areas.
    l.frame = {x0, y0, x0 + w - 1, y0 + h - 1};
    l.titleX = (width - textWidth("Settings", l.titleScale)) / 2;
    l.titleY = y0 + pad;
    const int n = rowCount();
    for (int r = 0; r < n; ++r) {
        SettingsRowLayout row;
        // Back stands at the bottom, whatever the section's length.
        const int y = y0 + pad + titleH + (r == n - 1 ? most - 1 : r) * rowH;
        row.y = y + 2 * k;
        row.whole = {x0 + pad, y, x0 + pad + rowW - 1, y + rowH - 1};
        row.labelX = x0 + pad + k;
        // Label, "<", value and ">" stand side by side without overlapping, so a point falls in
        // one arrow's area at most.
        const int lessX = x0 + pad + labelW + gap;
        row.less = {lessX, y, lessX + arrowW - 1, y + rowH - 1};
        row.valueX = lessX + arrowW;
        row.more = {row.valueX + valueW, y, row.valueX + valueW + arrowW - 1, y + rowH - 1};
        l.rows.push_back(row);
    }
    return l;
}

}  // namespace vx
