// The browser build in headless Chromium, end to end.
//
// 1. Held page (?hold: the game waits before each frame until the test lets it
//    go, so input lands between the same frames as a replay script's): the
//    three start-up screens pass on key presses and match vantorix-replay's
//    pictures; after the capture click a drag box selects a player ship (its
//    marker squares show in the canvas); the screenshot key with a typed name
//    offers the BMP as a download; the state JSON read from the page, the
//    picture and the screenshot file equal vantorix-replay's on the same script;
//    q ends the game on the ended page, whose button starts it again.
//    A gamepad (the Gamepad API emulated) passes the start-up, moves the
//    pointer onto a ship, selects it with A, opens the menu with Start.
// 2. Free-running page: frames per second over 10 s (18.2 +- 0.3), the
//    browser's CPU while the game idles in play (printed), a hidden page pauses
//    the game, Esc quits.
// 3. A build with another data set (--data), its names all in capitals: the
//    game finds its files and starts play in the state vantorix-replay reaches.
// 4. A build whose data set has no model list: the game shows "File not found"
//    as the window host does, waits for a key, and the ended page names the stop.
//
//   node web_test.mjs SITE NODE_MODULES REPLAY DATA [SITE2 DATA2 [SITE3]]
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { bmpPixels, canvasImage, countCanvasColour, countColour, cpuSeconds, gamePixels, openPage, passStartUp, sleep,
         startBrowser } from './browser.mjs';

const [site, modules, replay, data, site2, data2, site3] = process.argv.slice(2);
if (!data) {
  console.error('usage: node web_test.mjs SITE NODE_MODULES REPLAY DATA');
  process.exit(2);
}
const work = mkdtempSync(join(tmpdir(), 'vx-web-'));
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };
const log = [];
const yellow = [255, 255, 85], red = [170, 0, 0];  // marker squares (colours 14 and 4)

// vantorix-replay on a fresh copy of the data set: the state, and layer 0 after
// the last frame (or at each start-up wait with frames 0).
function runReplay(name, script, frames, from = data) {
  const dir = join(work, name);
  cpSync(from, join(dir, 'data'), { recursive: true });
  writeFileSync(join(dir, 'script'), script.join('\n') + '\n');
  execFileSync(replay, ['--data', join(dir, 'data'), '--script', join(dir, 'script'), '--frames', String(frames),
                        '--state', join(dir, 'state.json'), '--screens', join(dir, 'screens'),
                        '--every', String(Math.max(frames, 1))], { stdio: 'inherit' });
  return { dir, state: JSON.parse(readFileSync(join(dir, 'state.json'), 'utf8')),
           screen: n => bmpPixels(join(dir, 'screens', n)) };
}

async function waitFor(what, test, ms = 10000) {
  // A page that is just navigating has no Module yet: that counts as not yet.
  const holds = async () => { try { return await test(); } catch { return false; } };
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) if (await holds()) return check(true, what), true;
  check(false, what);
  return false;
}

const env = await startBrowser(site, modules);
try {
  // ---- 1. the held page ----
  const page = await openPage(env.browser, env.url + '?hold&new', t => log.push(t));
  const downloads = join(work, 'downloads');
  const cdp = await env.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const vx = expr => page.evaluate(expr);

  // The picture at 4:3, filling the 640x480 page, with a canvas pixel for each page pixel.
  const look = await vx(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.clientWidth, c.clientHeight];
  });
  check(look.join(' ') === '640 480 640 480', `the canvas has the page's pixels, at 4:3 (${look.join(' ')})`);

  const startScript = ['key a', 'key a', 'key a'];
  const atStart = runReplay('start', startScript, 0);
  await page.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  const names = ['instructions', 'title', 'loading log'];
  for (let i = 0; i < 3; i++) {
    const want = atStart.screen(`startup${i + 1}.bmp`);
    // The title fades in: wait until the picture settles on the replay's.
    await waitFor(`the ${names[i]} screen shows as vantorix-replay shows it`,
                  async () => (await gamePixels(page)).equals(want));
    await page.keyboard.press('a');
  }
  await waitFor('the main loop starts after three keys', () => vx(() => Module.vx.frames === 0), 20000);
  const s0 = await vx(() => Module.vx.state());
  check(isDeepStrictEqual(s0, atStart.state), 'state at the start of play equals vantorix-replay\'s');

  // Runs an input action and waits until the page has seen its n events.
  const input = async (n, action) => {
    const seen = await vx(() => Module.vx.inputEvents);
    await action();
    await page.waitForFunction(want => Module.vx.inputEvents >= want, {}, seen + n);
  };
  // Capture the mouse: the click is the browser's (pointer lock), not the game's.
  let px = 320, py = 240;  // page position of the mouse
  await input(1, () => page.mouse.move(px, py));
  await page.mouse.click(px, py);
  // The lock shows in pointerLockElement before its change event reaches the
  // page's listeners, the game's among them; motion sent before that is not the
  // game's. The page's own listener marks the body.
  await waitFor('a click in the canvas locks the pointer',
                () => vx(() => document.pointerLockElement === document.getElementById('canvas') &&
                               document.body.classList.contains('captured')));

  // A player ship well inside the picture, and a box around it, dragged right and down.
  const ship = s0.screenPos.map((p, i) => ({ i: i + 1, x: p[0] ?? p.x, y: p[1] ?? p.y }))
    .filter(s => s0.ships[s.i - 1].side === 0 && s.x > 60 && s.x < 260 && s.y > 50 && s.y < 150)[0];
  check(ship !== undefined, 'a player ship is in view at the start of play');
  const script = [...startScript];
  let frame = 0;
  const moveBy = async (dx, dy) => {  // game pixels (dy a multiple of 5: 12 page pixels)
    px += dx * 2; py += dy * 12 / 5;
    await input(1, () => page.mouse.move(px, py));
    script.push(`move ${dx} ${dy}`);
  };
  const frames = async n => {
    frame += n;
    script.push(`frames ${n}`);
    await vx(`Module.vx.runTo(${frame})`);
  };
  const snap = r => Math.round(r / 5) * 5;
  const box = [ship.x - 30, snap(ship.y - 30), ship.x + 30, snap(ship.y + 30)];
  await moveBy(box[0] - 160, box[1] - 100);
  await frames(1);
  const before = await gamePixels(page);
  await input(1, () => page.mouse.down());
  script.push('press left');
  await frames(2);
  await moveBy(box[2] - box[0], box[3] - box[1]);
  await frames(2);
  await input(1, () => page.mouse.up());
  script.push('release left');
  await frames(3);
  const selected = await gamePixels(page);
  const s1 = await vx(() => Module.vx.state());
  check(s1.selectedFlags[ship.i - 1] === 1, `the drag box selects ship ${ship.i}`);
  const near = [box[0] - 40, box[1] - 40, box[2] + 40, box[3] + 40];
  const markers = c => countColour(c, yellow, near) + countColour(c, red, near);
  check(markers(selected) > markers(before) + 20,
        `marker squares show around it (${markers(before)} marker pixels before, ${markers(selected)} after)`);

  // The overlay, drawn over the picture at the canvas's resolution: a tag around
  // the player's ship where the window puts it (the centre of its game pixel,
  // scaled) on the frame that shows the ship there; F2 takes the tags away.
  const friend = [58, 139, 255], helpTitle = [255, 214, 10];
  const tagBox = (img, p) => {
    const half = Math.max(3, Math.floor(img.width / 120));
    const x = Math.floor((2 * p.x + 1) * img.width / 640), y = Math.floor((2 * p.y + 1) * img.height / 400);
    return { half, box: [x - half - 1, y - half - 1, x + half + 2, y + half + 2] };
  };
  const tagged = await canvasImage(page);
  const at1 = tagBox(tagged, s1.screenPos[ship.i - 1]);
  const tagPixels = countCanvasColour(tagged, friend, at1.box);
  // Where the tag would be one frame early or late, or a pixel off, some of it falls just outside.
  const [x0, y0, x1, y1] = at1.box;
  const around = countCanvasColour(tagged, friend, [x0 - 6, y0 - 6, x1 + 6, y1 + 6]) - tagPixels;
  // Its lower edge may stop at the game's own panels, which the overlay keeps clear.
  check(tagPixels >= 2 * at1.half + 1 && around === 0,
        `a tag is drawn around ship ${ship.i} at its place (${tagPixels} pixels on it, ${around} just outside)`);
  await input(1, () => page.keyboard.press('F2'));
  script.push('key F2');  // the game gets the key as well, as in the window
  await frames(1);
  const untagged = await canvasImage(page);
  const sOff = await vx(() => Module.vx.state());
  const offPixels = countCanvasColour(untagged, friend, tagBox(untagged, sOff.screenPos[ship.i - 1]).box);
  check(offPixels === 0, `F2 takes the tags away (${offPixels} tag pixels at the ship)`);
  await input(1, () => page.keyboard.press('F2'));
  script.push('key F2');  // the game gets the key as well, as in the window
  await frames(1);

  // F1: the help over the picture, and the game's clock held while it is open.
  await input(1, () => page.keyboard.press('F1'));
  script.push('key F1');  // the game gets the key as well, as in the window
  await vx(`Module.vx.runTo(${frame + 3}); 0`);
  await sleep(1500);
  const heldAt = await vx(() => Module.vx.frames);
  const help = await canvasImage(page);
  check(heldAt === frame, `no frame runs while the help is open (${heldAt - frame} ran)`);
  check(countCanvasColour(help, helpTitle) > 200, 'F1 shows the help over the picture');
  // The help's page key (Down, as in the window) turns its page.
  await input(1, () => page.keyboard.press('ArrowDown'));
  script.push('key Down');  // the game gets the key as well, as in the window
  await sleep(300);
  const turned = await canvasImage(page);
  check(countCanvasColour(turned, helpTitle) > 200 && !turned.data.equals(help.data),
        'Down turns the help\'s page');
  await input(1, () => page.keyboard.press('F1'));
  script.push('key F1');  // the game gets the key as well, as in the window
  await frames(3);
  const shut = await canvasImage(page);
  check(countCanvasColour(shut, helpTitle) === 0, 'F1 again closes it, and the game runs on');

  // The screenshot key: a name typed at the prompt, the BMP offered as a download.
  await input(10, async () => {
    await page.keyboard.type('0SHOT.BMP');
    await page.keyboard.press('Enter');
  });
  script.push('text 0SHOT.BMP', 'key Enter');
  await frames(2);
  await waitFor('the screenshot is offered as a download', () => existsSync(join(downloads, 'SHOT.BMP')));
  // The file is written through a temporary one and a rename: that one is neither offered nor left behind.
  const offered = await vx(() => [Module.vx.downloads, FS.readdir(FS.cwd()).filter(n => n.startsWith('.vantorix-'))]);
  check(isDeepStrictEqual(offered, [['SHOT.BMP'], []]),
        `only the screenshot is offered, no temporary file is left (${JSON.stringify(offered)})`);
  const s2 = await vx(() => Module.vx.state());
  const picture = await gamePixels(page);

  const played = runReplay('play', script, frame);
  if (process.env.VX_WEB_KEEP) writeFileSync(join(work, 'browser-state.json'), JSON.stringify(s2, null, 1));
  check(isDeepStrictEqual(s2, played.state), `state after ${frame} frames equals vantorix-replay's on the same input`);
  check(picture.equals(played.screen(`frame${String(frame).padStart(5, '0')}.bmp`)),
        'the picture equals vantorix-replay\'s');
  check(existsSync(join(downloads, 'SHOT.BMP')) &&
        readFileSync(join(downloads, 'SHOT.BMP')).equals(readFileSync(join(played.dir, 'data', 'SHOT.BMP'))),
        'the downloaded screenshot equals the one vantorix-replay saves');

  // With nothing else drawn above the picture (F2, F3: no tags, no arrows), a
  // notice stays on the canvas from frame to frame, the follow flag the game
  // prints between frames notwithstanding. (The game takes a key a frame: each
  // press gets frames of its own.)
  const pressFor = async (key, n) => {
    await input(1, () => page.keyboard.press(key));
    frame += n;
    await vx(`Module.vx.runTo(${frame})`);
  };
  await pressFor('F2', 1);
  await pressFor('F3', 1);
  await pressFor('F9', 4);
  const noticed = await canvasImage(page);
  const noticePixels = countCanvasColour(noticed, [254, 250, 230],
                                         [0, Math.floor(187 * noticed.height / 200), noticed.width, noticed.height]);
  check(noticePixels > 100, `F9's notice (no quick save yet) stays seen 4 frames on (${noticePixels} pixels of its text)`);
  await pressFor('F2', 1);
  await pressFor('F3', 1);

  // q quits.
  await input(1, () => page.keyboard.press('q'));
  await vx(`Module.vx.runTo(${frame + 1}); 0`);
  await waitFor('q ends the game', () => vx(() => Module.vx.result !== null));
  check(await vx(() => !document.getElementById('ended').hidden &&
                       document.getElementById('ended').textContent.includes('The game has ended')),
        'the ended page shows');
  await page.click('#restart');
  await waitFor('its button starts the game again', () => vx(() => Module.vx.firstPicture !== null && Module.vx.frames === -1), 20000);
  await page.close();

  // ---- 1b. a game kept in the browser's storage, continued after a reload ----
  // (in a browser context of its own: its storage holds this game only)
  const keptContext = await env.browser.createBrowserContext();
  const kept = await openPage(keptContext, env.url + '?hold&new', t => log.push(t));
  const kv = expr => kept.evaluate(expr);
  await kept.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  await passStartUp(kept);
  await waitFor('a new game reaches the main loop', () => kv(() => Module.vx.frames === 0), 20000);
  await kept.mouse.click(320, 240);
  await waitFor('its mouse is captured', () => kv(() => document.pointerLockElement !== null));
  for (const [dx, dy, n] of [[-60, 24, 8], [90, -36, 20]]) {
    const seen = await kv(() => Module.vx.inputEvents);
    await kept.mouse.move(320 + dx, 240 + dy);
    await kept.waitForFunction(want => Module.vx.inputEvents >= want, {}, seen + 1);
    await kv(`Module.vx.runTo(${n})`);
  }
  const played20 = await kv(() => Module.vx.state());
  await kv(() => Module.vx.syncGames());
  const recording = await kv(() => {
    const names = FS.readdir('/games').filter(n => n.endsWith('.script')).sort();
    return new TextDecoder().decode(FS.readFile('/games/' + names[names.length - 1]));
  });
  // Save recording as...: with the mouse let go, the page's button downloads the game's recording.
  const keptDownloads = join(work, 'kept-downloads');
  await cdp.send('Browser.setDownloadBehavior',
                 { behavior: 'allow', downloadPath: keptDownloads, browserContextId: keptContext.id });
  await kept.keyboard.down('Control');
  await kept.keyboard.press('F10');
  await kept.keyboard.up('Control');
  await waitFor('Ctrl+F10 shows the recording\'s buttons', () => kv(() =>
    document.pointerLockElement === null && getComputedStyle(document.getElementById('tools')).display !== 'none'));
  await kept.click('#save');
  const savedName = await kv(() => Module.vx.downloads.at(-1));
  await waitFor('the recording is downloaded', () => existsSync(join(keptDownloads, savedName)));
  const saved = readFileSync(join(keptDownloads, savedName), 'utf8');
  check(isDeepStrictEqual(runReplay('saved', saved.split('\n'), 20).state, played20),
        'the saved recording replays in vantorix-replay to the state the page played');
  const link = await kv(() => Module.vx.shareLink());
  check(typeof link === 'string' && link.includes('#r='), `the battle fits in a link (${link?.length} characters)`);
  // A reload opens the main menu with Continue chosen: Enter goes on with that game.
  await kept.goto(env.url + '?hold');
  await kept.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  await waitFor('the reloaded page opens on the main menu', () => kv(() => document.body.classList.contains('panel')));
  await kept.keyboard.press('Enter');
  await waitFor('Continue on the reloaded page replays the kept game', () => kv(() => Module.vx.frames === 0), 20000);
  await kv('Module.vx.runTo(20)');
  const continued = await kv(() => Module.vx.state());
  const replayed = runReplay('kept', recording.split('\n'), 20);
  check(isDeepStrictEqual(continued, replayed.state),
        'the continued game\'s state equals vantorix-replay\'s on its recording');

  // The link opens the battle in another browser (a context with nothing kept),
  // which goes on from where it was shared.
  const otherContext = await env.browser.createBrowserContext();
  const opened = await openPage(otherContext, link.replace('#', '?hold#'), t => log.push(t));
  await waitFor('the link opens the shared battle', () => opened.evaluate(() => Module.vx.frames === 0), 30000);
  await opened.evaluate('Module.vx.runTo(20)');
  check(isDeepStrictEqual(await opened.evaluate(() => Module.vx.state()), replayed.state),
        'the linked battle reaches the state vantorix-replay reaches on its recording');
  check(await opened.evaluate(() => location.hash === ''), 'the address forgets the link once read');
  await otherContext.close();
  // The F10 menu's Save recording as...: a typed name, the file offered as a download.
  await kept.keyboard.press('F10');
  await kept.keyboard.press('ArrowDown');
  await kept.keyboard.press('ArrowDown');
  await kept.keyboard.press('Enter');
  for (let i = 0; i < 40; i++) await kept.keyboard.press('Backspace');
  await kept.keyboard.type('mine');
  await kept.keyboard.press('Enter');
  await waitFor('the menu\'s Save recording as... downloads mine.script', () => existsSync(join(keptDownloads, 'mine.script')));
  check(isDeepStrictEqual(runReplay('mine', readFileSync(join(keptDownloads, 'mine.script'), 'utf8').split('\n'), 20).state,
                          continued), 'it replays in vantorix-replay to the state of the game it saved');
  // Settings kept in the browser's storage: the window's settings panel, from
  // the F10 menu (Resume, Restart, Save recording as..., Settings), mutes the sound on its Sound
  // section; the page opened again starts muted.
  const unmuted = await kv(() => Module.vx.sound().mute);
  for (const key of ['F10', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight', 'ArrowDown', 'ArrowDown',
                     'ArrowRight'])
    await kept.keyboard.press(key);
  const muted = await kv(() => Module.vx.sound().mute);
  await kv(() => Module.vx.syncGames());
  const settingsText = await kv(() => new TextDecoder().decode(FS.readFile('/config/settings.toml')));
  await kept.goto(env.url + '?hold&new');
  await kept.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  const mutedAgain = await kv(() => Module.vx.sound().mute);
  check(!unmuted && muted && mutedAgain && /^mute = true$/m.test(settingsText),
        `the settings panel mutes, kept in the browser's settings file (${JSON.stringify(settingsText)})`);
  await keptContext.close();

  // ---- 1c. touch (Chromium's touch emulation) ----
  const touchContext = await env.browser.createBrowserContext();
  const tp = await touchContext.newPage();
  await tp.setViewport({ width: 640, height: 480, hasTouch: true, isMobile: false });
  tp.on('pageerror', e => log.push(`page error: ${e.message}`));
  await tp.goto(env.url + '?hold&new');
  const tv = expr => tp.evaluate(expr);
  await tp.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  check(await tv(() => getComputedStyle(document.getElementById('pad')).display === 'flex'),
        'a touch screen shows the row of on-screen keys');
  await passStartUp(tp);
  await waitFor('the touch page reaches the main loop', () => tv(() => Module.vx.frames === 0), 20000);
  const touch0 = await tv(() => Module.vx.state());
  const mine = touch0.screenPos.map((p, i) => ({ i: i + 1, x: p.x, y: p.y }))
    .filter(s => touch0.ships[s.i - 1].side === 0 && s.x > 40 && s.x < 260 && s.y > 30 && s.y < 150);
  // Game pixels to page pixels, by where the picture stands (above the on-screen keys).
  const rect = await tv(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  const page0 = p => [rect.x + (p.x + 0.5) * rect.w / 320, rect.y + (p.y + 0.5) * rect.h / 200];
  let tf = 0;
  const touchFrames = async n => { tf += n; await tv(`Module.vx.runTo(${tf})`); };
  const tcdp = await tp.createCDPSession();
  const touches = async (type, points) => {
    const seen = await tv(() => Module.vx.touchEvents);
    await tcdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    await tp.waitForFunction(want => Module.vx.touchEvents >= want, {}, seen + 1);
  };
  // A tap on a ship selects it.
  const [sx, sy] = page0(mine[0]);
  await touches('touchStart', [[sx, sy]]);
  await touches('touchEnd', []);
  await touchFrames(4);
  const touch1 = await tv(() => Module.vx.state());
  check(touch1.selectedFlags[mine[0].i - 1] === 1, `a tap selects ship ${mine[0].i} (${touch1.selectedCount} selected)`);
  // A tap where no ship is drops the selection (the game's click on nothing).
  const empty = [[40, 30], [160, 30], [40, 120], [200, 120], [160, 60]]
    .map(([x, y]) => ({ x, y, d: Math.min(...touch1.screenPos.map(p => Math.hypot(p.x - x, p.y - y))) }))
    .sort((a, b) => b.d - a.d)[0];
  await touches('touchStart', [page0(empty)]);
  await touches('touchEnd', []);
  await touchFrames(4);
  const dropped = await tv(() => Module.vx.state());
  check(dropped.selectedFlags[mine[0].i - 1] === 0, `a tap on empty space drops it (${dropped.selectedCount} selected)`);
  // A drag is the selection box.
  const other = mine[0];
  const [ox, oy] = page0(other);
  await touches('touchStart', [[ox - 50, oy - 50]]);
  await touchFrames(2);
  for (const k of [0.5, 1]) {
    await touches('touchMove', [[ox - 50 + 100 * k, oy - 50 + 100 * k]]);
    await touchFrames(2);
  }
  await touches('touchEnd', []);
  await touchFrames(4);
  const touch2 = await tv(() => Module.vx.state());
  check(touch2.selectedFlags[other.i - 1] === 1, `a drag boxes ship ${other.i} again (${touch2.selectedCount} selected)`);
  // Two fingers moved down together: the right-button drag, which zooms.
  await touches('touchStart', [[200, 160], [400, 160]]);
  await touchFrames(2);
  for (const y of [200, 240, 280]) {
    await touches('touchMove', [[200, y], [400, y]]);
    await touchFrames(2);
  }
  await touches('touchEnd', []);
  await touchFrames(3);
  const touch3 = await tv(() => Module.vx.state());
  check(touch3.zoomDistance !== touch2.zoomDistance, `two fingers zoom (distance ${touch2.zoomDistance} to ${touch3.zoomDistance})`);
  // A long press is the right button: held still, the game arms its zoom (the
  // right button's first frame); a short tap never does.
  const zoomArmed = async (hold, what) => {
    await touches('touchStart', [page0({ x: 100, y: 60 })]);
    await sleep(hold);
    await touchFrames(2);
    const during = await tv(() => Module.vx.state().zoomStarted);
    await touches('touchEnd', []);
    await touchFrames(4);
    const after = await tv(() => Module.vx.state().zoomStarted);
    check(during === (hold >= 500 ? 1 : 0) && after === 0,
          `${what} (the game's right-button zoom armed ${during} while held, ${after} after)`);
  };
  await zoomArmed(100, 'a short press is no right button');
  await zoomArmed(800, 'a long press is the right button, let go with the finger');
  // An on-screen key: help, which holds the game.
  await tp.touchscreen.tap(...await tv(() => {
    const r = document.querySelector('#pad button[title=Help]').getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  }));
  await tv(`Module.vx.runTo(${tf + 3}); 0`);
  await sleep(1000);
  check(await tv(() => Module.vx.frames) === tf, 'the on-screen help key opens the help, which holds the game');

  // A phone held upright and on its side: the picture is the largest 4:3 box
  // that fits above the on-screen keys, with a canvas pixel for each device pixel.
  const phone = await touchContext.newPage();
  await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await phone.goto(env.url + '?hold');
  await phone.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  for (const [width, height] of [[390, 844], [844, 390], [1024, 768], [768, 1024]]) {
    await phone.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await sleep(300);  // the canvas's size follows on the next frame
    const fit = await phone.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      const keys = [...document.querySelectorAll('#pad button')].map(b => b.getBoundingClientRect());
      return { r: [r.left, r.top, r.right, r.bottom], w: innerWidth, h: innerHeight, pixels: [c.width, c.height],
               want: [Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio)],
               padTop: document.getElementById('pad').getBoundingClientRect().top,
               keysRight: Math.max(...keys.map(k => k.right)), keysLeft: Math.min(...keys.map(k => k.left)) };
    });
    const [l, t, rr, b] = fit.r, cw = rr - l, ch = b - t;
    const inside = l >= 0 && t >= 0 && rr <= fit.w + 0.5 && b <= fit.padTop + 0.5;
    const fills = Math.abs(cw - fit.w) < 1 || Math.abs(b - fit.padTop) < 1;
    const keysIn = fit.keysLeft >= 0 && fit.keysRight <= fit.w && fit.padTop < fit.h;
    check(inside && fills && Math.abs(cw / ch - 4 / 3) < 0.01 && keysIn &&
          fit.pixels.join() === fit.want.join(),
          `${width}x${height}: the picture fits at 4:3 above the keys (${cw.toFixed(1)}x${ch.toFixed(1)} at ` +
          `${l.toFixed(1)},${t.toFixed(1)}; keys from ${fit.padTop.toFixed(1)}; canvas ${fit.pixels.join('x')})`);
  }
  await touchContext.close();

  // ---- 1d. a gamepad (the Gamepad API emulated: navigator.getGamepads and its connected event) ----
  const padContext = await env.browser.createBrowserContext();
  const gp = await padContext.newPage();
  await gp.setViewport({ width: 640, height: 480 });
  gp.on('pageerror', e => log.push(`page error: ${e.message}`));
  await gp.evaluateOnNewDocument(() => {
    const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    window.testPad = pad;
    navigator.getGamepads = () => [pad];
  });
  await gp.goto(env.url + '?hold&new');
  const gv = expr => gp.evaluate(expr);
  await gp.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  await gv(() => {
    const e = new Event('gamepadconnected');
    Object.defineProperty(e, 'gamepad', { value: window.testPad });
    window.dispatchEvent(e);
  });
  const padButton = (i, on) => gv(`testPad.buttons[${i}].pressed = ${on}; testPad.buttons[${i}].value = ${on ? 1 : 0}`);
  const padAxes = (x, y) => gv(`testPad.axes[0] = ${x}; testPad.axes[1] = ${y}`);
  // The start-up's three waits, passed by A, Start and A: each an Enter to the game.
  for (const [i, b] of [[0, 0], [1, 9], [2, 0]]) {
    await waitFor(`the ${names[i]} screen shows on the pad's page`,
                  async () => (await gamePixels(gp)).equals(atStart.screen(`startup${i + 1}.bmp`)));
    await padButton(b, true);
    await sleep(300);
    await padButton(b, false);
  }
  await waitFor('A, Start and A pass the start-up', () => gv(() => Module.vx.frames === 0), 20000);
  check(isDeepStrictEqual(await gv(() => Module.vx.state()), runReplay('pad-start', Array(3).fill('key Enter'), 0).state),
        'the state at the start of play equals vantorix-replay\'s with Enter at each wait');
  let gf = 0;
  const padFrames = async n => { gf += n; await gv(`Module.vx.runTo(${gf})`); };
  // The pointer as the game read it in the last frame (mouseDX, mouseDY: ten times its offset from the centre).
  const pointerOf = s => [160 + s.mouseDX / 10, 100 + s.mouseDY / 10];
  await padFrames(1);
  const [gx0, gy0] = pointerOf(await gv(() => Module.vx.state()));
  await padAxes(1, 0.6);
  await padFrames(6);
  await padAxes(0, 0);
  await padFrames(1);
  const [gx1, gy1] = pointerOf(await gv(() => Module.vx.state()));
  check(gx1 - gx0 > 20 && gy1 > gy0 && gx1 - gx0 > gy1 - gy0,
        `the left stick pushed right and a little down moves the pointer so (${gx0},${gy0} to ${gx1},${gy1})`);
  // Steered onto a player ship (a push, then a frame at rest to see where it is), A selects it.
  // Travel for a first frame's step (3 pixels at full travel, on a square curve) of about d pixels.
  const steer = d => d === 0 ? 0 : Math.sign(d) * (0.25 + 0.75 * Math.sqrt(Math.min(1, (Math.abs(d) + 0.5) / 3)));
  let target = null;
  for (let i = 0; i < 100; i++) {
    const s = await gv(() => Module.vx.state());
    const [x, y] = pointerOf(s);
    target = s.screenPos.map((p, k) => ({ i: k + 1, x: p.x, y: p.y }))
      .find(p => s.ships[p.i - 1].side === 0 && !s.ships[p.i - 1].destroyed && p.x > 20 && p.x < 250 && p.y > 20 && p.y < 180);
    if (!target || (Math.abs(x - target.x) <= 1 && Math.abs(y - target.y) <= 1)) break;
    await padAxes(steer(target.x - x), steer(target.y - y));
    await padFrames(1);
    await padAxes(0, 0);
    await padFrames(1);
  }
  const atShip = pointerOf(await gv(() => Module.vx.state()));
  check(target && Math.abs(atShip[0] - target.x) <= 1 && Math.abs(atShip[1] - target.y) <= 1,
        `the stick brings the pointer onto player ship ${target?.i} (${atShip} at ${target?.x},${target?.y})`);
  await padButton(0, true);
  await padFrames(1);
  await padButton(0, false);
  // Three frames: the page's recording holds a frame's input once the next frame has run.
  await padFrames(3);
  const padPlayed = await gv(() => Module.vx.state());
  check(padPlayed.selectedShip === target?.i, `A clicks it: ship ${padPlayed.selectedShip} selected`);
  const padRecording = await gv(() => {
    const names = FS.readdir('/games').filter(n => n.endsWith('.script')).sort();
    return new TextDecoder().decode(FS.readFile('/games/' + names[names.length - 1]));
  });
  const padReplayed = runReplay('pad', padRecording.split('\n'), gf).state;
  check(isDeepStrictEqual(padReplayed, padPlayed),
        'the page\'s recording of the pad\'s game replays in vantorix-replay to the same state');
  // Start opens the menu, which holds the game; B goes back and play goes on.
  await padButton(9, true);
  await padFrames(1);
  await padButton(9, false);
  await waitFor('Start opens the menu', () => gv(() => document.body.classList.contains('panel')));
  await gv(`Module.vx.runTo(${gf + 3}); 0`);
  await sleep(500);
  check(await gv(() => Module.vx.frames) === gf, 'no frame runs while the menu is open');
  await padButton(1, true);
  await waitFor('B closes the menu', () => gv(() => !document.body.classList.contains('panel')));
  await padButton(1, false);
  await waitFor('and play goes on', () => gv(`Module.vx.frames === ${gf + 3}`));
  await padContext.close();

  // ---- 1e. watching a recording on the page: a file the player picks, or one of its own games ----
  const watchContext = await env.browser.createBrowserContext();
  const wp = await openPage(watchContext, env.url + '?hold', t => log.push(t));
  const wv = expr => wp.evaluate(expr);
  const modeIs = (what, mode) => waitFor(what, () => wv(`Module.vx.shellMode() === '${mode}'`));
  const keys = async list => { for (const k of list) await wp.keyboard.press(k); };
  await wp.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  await modeIs('the page opens on the main menu', 'MainMenu');
  const windowMade = process.env.VX_WINDOW_RECORDING;
  if (windowMade && existsSync(windowMade)) {
    // Watch a recording (Continue is greyed: one Down), then its first entry, A file...
    const text = readFileSync(windowMade, 'utf8');
    // Its frames: as its last line says (the frames after its last input too).
    const made = Number(/^# end after (\d+) frames$/m.exec(text)?.[1] ??
      text.split('\n').reduce((n, l) => n + (/^frames \d+$/.test(l) ? Number(l.slice(7)) : 0), 0));
    await keys(['ArrowDown', 'Enter']);
    await modeIs('Watch a recording lists the recordings', 'Recordings');
    // The dialog is caught once the browser has been asked to, before the key that opens it.
    const choosing = wp.waitForFileChooser({ timeout: 10000 });
    await sleep(300);
    await wp.keyboard.press('Enter');
    const chooser = await choosing;
    await chooser.accept([windowMade]);
    await waitFor('the recording the player picks is watched', () => wv(() => Module.vx.frames === 0), 20000);
    await wv(`Module.vx.runTo(${made})`);
    check(isDeepStrictEqual(await wv(() => Module.vx.state()), runReplay('window', text.split('\n'), made).state),
          `a recording made in the window, picked on the page, plays to vantorix-replay's state (${made} frames)`);
    check(await wv(() => Module.vx.shellMode()) === 'Watch', 'the page shows it in the shell\'s watch mode');
    // Esc: the watching menu (Watch on, Take over, Main menu, Quit).
    await wp.keyboard.press('Escape');
    await modeIs('Esc opens the watching menu', 'WatchMenu');
    await keys(['ArrowDown', 'ArrowDown', 'Enter']);
    await wv(`Module.vx.runTo(${made + 1}); 0`);
  } else {
    console.log('skipped: no recording made in the window (xvfb-run or xdotool missing)');
  }
  // One of the page's own games: a new one played for 24 frames, then the main
  // menu (F10's sixth entry), Watch a recording, past A file... to the newest.
  await modeIs('the main menu is up', 'MainMenu');
  // The page counts the frames of all its games: each new one from where the last left off.
  const base = await wv(() => Module.vx.frames);
  await wp.keyboard.press('Enter');  // New game (or Continue, with nothing to continue: greyed)
  await passStartUp(wp);
  await waitFor('a new game starts', () => wv(() => Module.vx.state().frame === 0 && Module.vx.shellMode() === 'None'),
                20000);
  await wp.keyboard.press('d');
  await wv(`Module.vx.runTo(${base + 12})`);
  await wp.keyboard.press('z');
  await wv(`Module.vx.runTo(${base + 24})`);
  await keys(['F10', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);
  await wv(`Module.vx.runTo(${base + 25}); 0`);
  await modeIs('the menu\'s Main menu leaves the game', 'MainMenu');
  const ownGame = await wv(() => {
    const names = FS.readdir('/games').filter(n => n.endsWith('.script')).sort();
    return new TextDecoder().decode(FS.readFile('/games/' + names.at(-1)));
  });
  await keys(['ArrowDown', 'Enter', 'ArrowDown', 'Enter']);
  await waitFor('one of the page\'s own games is watched', () => wv(() => Module.vx.shellMode() === 'Watch'), 20000);
  await wv(`Module.vx.runTo(Module.vx.frames + 24)`);
  const watchedOwn = await wv(() => Module.vx.state());
  check(watchedOwn.frame > 0 &&
        isDeepStrictEqual(watchedOwn, runReplay('own', ownGame.split('\n'), watchedOwn.frame).state),
        `the page's own game, watched, plays to vantorix-replay's state on its recording (frame ${watchedOwn.frame})`);
  await watchContext.close();

  // ---- 1f. the settings that apply on the page: a key bound anew, the picture's filter ----
  // (kept in the page's settings file, which the page applies as it starts)
  const setContext = await env.browser.createBrowserContext();
  const sp = await openPage(setContext, env.url + '?hold&new', t => log.push(t));
  const sv = expr => sp.evaluate(expr);
  let sf = 0;
  const startWith = async (settingsText, what) => {
    if (settingsText !== null) {
      await sp.evaluate(text => { FS.writeFile('/config/settings.toml', text); return Module.vx.syncGames(); },
                        settingsText);
      await sp.goto(env.url + '?hold&new');
    }
    await sp.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
    await passStartUp(sp);
    await waitFor(what, () => sv(() => Module.vx.frames === 0), 20000);
    sf = 2;
    await sv('Module.vx.runTo(2)');
    return [await canvasImage(sp), await gamePixels(sp)];
  };
  const colours = img => {
    const seen = new Set();
    for (let i = 0; i < img.data.length; i += 4) seen.add(img.data.readUInt32LE(i));
    return seen.size;
  };
  // How many of the lit canvas pixels equal the game pixel under them, and how
  // many equal it at half brightness (the scanlines' dimmed rows).
  const matches = (img, game) => {
    let same = 0, half = 0, lit = 0;
    for (let y = 0; y < img.height; y++)
      for (let x = 0; x < img.width; x++) {
        const gx = Math.floor((2 * x + 1) * 320 / (2 * img.width)), gy = Math.floor((2 * y + 1) * 200 / (2 * img.height));
        const g = 4 * (gy * 320 + gx), o = 4 * (y * img.width + x);
        if (game[g] + game[g + 1] + game[g + 2] === 0) continue;
        lit++;
        if ([0, 1, 2].every(c => img.data[o + c] === game[g + c])) same++;
        else if ([0, 1, 2].every(c => img.data[o + c] === game[g + c] >> 1)) half++;
      }
    return { same: same / lit, half: half / lit };
  };
  const [sharpLook, sharpGame] = await startWith(null, 'the settings page reaches the main loop');
  const [smoothLook] = await startWith('filter = "smooth"\nkey-help = "Home"\n', 'it starts again, smooth, help on Home');
  const helpShown = async () => countCanvasColour(await canvasImage(sp), helpTitle) > 200;
  await sp.keyboard.press('F1');
  sf += 2;
  await sv(`Module.vx.runTo(${sf})`);
  const byF1 = await helpShown();
  await sp.keyboard.press('Home');
  await sv(`Module.vx.runTo(${sf + 3}); 0`);
  await sleep(1000);
  const byHome = await helpShown() && await sv(() => Module.vx.frames) === sf;
  check(!byF1 && byHome, `the help's key bound to Home works on the page (F1 ${byF1 ? 'still opens' : 'no longer opens'} ` +
        `it, Home ${byHome ? 'opens it and holds the game' : 'does not'})`);
  const [linesLook, linesGame] = await startWith('filter = "scanlines"\n', 'it starts again, with scanlines');
  const [m0, m2] = [matches(sharpLook, sharpGame), matches(linesLook, linesGame)];
  // (The overlay's tags and notices and the game's pointer cover some of them.)
  check(m0.same > 0.7 && m0.half < 0.02 && colours(smoothLook) > 2 * colours(sharpLook) && m2.half > 0.3 &&
        Math.abs(m2.same + m2.half - m0.same) < 0.1,
        `the picture filter changes the canvas: sharp ${(100 * m0.same).toFixed(1)}% of lit pixels the game's own, ` +
        `smooth ${colours(smoothLook)} colours against ${colours(sharpLook)}, scanlines ${(100 * m2.same).toFixed(1)}% ` +
        `the game's and ${(100 * m2.half).toFixed(1)}% at half brightness`);
  await setContext.close();

  // ---- 1g. two tabs in one browser: the second writes nothing over the games the first keeps ----
  const tabsContext = await env.browser.createBrowserContext();
  const tabA = await openPage(tabsContext, env.url + '?hold&new', t => log.push(t));
  await tabA.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  await passStartUp(tabA);
  await waitFor('the first tab plays', () => tabA.evaluate(() => Module.vx.frames === 0), 20000);
  await tabA.evaluate('Module.vx.runTo(10)');
  await tabA.evaluate(() => Module.vx.syncGames());
  const tabB = await openPage(tabsContext, env.url + '?hold&new', t => log.push(t));
  await tabB.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  const roles = [await tabA.evaluate(() => Module.vx.keeper), await tabB.evaluate(() => Module.vx.keeper)];
  const toldB = await tabB.evaluate(() => !document.getElementById('shared').hidden);
  check(roles[0] === true && roles[1] === false && toldB,
        `the first tab keeps the games, the second says it does not (${roles.join(', ')})`);
  await passStartUp(tabB);
  await waitFor('the second tab plays', () => tabB.evaluate(() => Module.vx.frames === 0), 20000);
  await tabB.evaluate('Module.vx.runTo(10)');
  // The first tab starts another game (a recording the second tab never saw),
  // both tabs sync, and the second one is closed.
  await tabA.bringToFront();
  await tabA.keyboard.press('F10');
  await tabA.keyboard.press('ArrowDown');
  await tabA.keyboard.press('Enter');  // Restart
  await tabA.evaluate('Module.vx.runTo(11); 0');
  await passStartUp(tabA);
  await waitFor('the first tab plays a second game', () => tabA.evaluate(() =>
    Module.vx.state().frame === 0 && Module.vx.shellMode() === 'None'), 20000);
  await tabA.evaluate('Module.vx.runTo(Module.vx.frames + 5)');
  await tabA.evaluate(() => Module.vx.syncGames());
  await tabB.evaluate(() => Module.vx.syncGames());
  await tabB.close({ runBeforeUnload: true });
  await sleep(500);
  const storeCheck = await tabA.evaluate(async () => {
    const mine = FS.readdir('/games').filter(n => n.endsWith('.script'))
      .map(n => ['/games/' + n, FS.readFile('/games/' + n).length]);
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('/games');
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const stored = await new Promise(resolve => {
      const out = {};
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve(out);
        if (c.value.contents) out[c.key] = c.value.contents.length;
        c.continue();
      };
    });
    return { mine, stored };
  });
  const keptWhole = storeCheck.mine.filter(([name, size]) => storeCheck.stored[name] === size);
  check(storeCheck.mine.length === 2 && keptWhole.length === 2,
        `the first tab's ${storeCheck.mine.length} games are all kept whole after the second tab synced and closed ` +
        `(${keptWhole.length} kept; stored: ${JSON.stringify(storeCheck.stored)})`);
  await tabsContext.close();

  // ---- 2. the free-running page ----
  const live = await openPage(env.browser, env.url + '?new', t => log.push(t));
  const lv = expr => live.evaluate(expr);
  await live.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  const silentAtFirst = await live.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  console.log(`first picture ${(await lv(() => Module.vx.firstPicture)).toFixed(0)} ms after navigation`);
  await passStartUp(live);
  await waitFor('the free-running game reaches the main loop', () => lv(() => Module.vx.frames > 0), 20000);
  const audio = () => lv(() => [Module.SDL2?.audioContext?.state ?? 'none', Module.vx.sound()]);
  const beforeClick = await audio();
  await live.mouse.click(320, 240);
  // While the battle's opening sounds play, the page's audio runs.
  let sounding = null;
  await waitFor('the audio runs while a voice sounds after the first click', async () => {
    sounding = await audio();
    return sounding[0] === 'running' && sounding[1].playing > 0;
  }, 5000);
  await sleep(1000);
  const pid = env.browser.process().pid;
  const [t0, f0] = await lv(() => [performance.now(), Module.vx.frames]);
  const c0 = cpuSeconds(pid);
  await sleep(10000);
  const c1 = cpuSeconds(pid);
  const [t1, f1] = await lv(() => [performance.now(), Module.vx.frames]);
  const fps = (f1 - f0) / ((t1 - t0) / 1000);
  console.log(`${fps.toFixed(2)} frames per second over ${((t1 - t0) / 1000).toFixed(1)} s; ` +
              `browser CPU at idle in play ${((c1 - c0) / ((t1 - t0) / 1000) * 100).toFixed(1)}% of one core`);
  check(Math.abs(fps - 18.2) <= 0.3, `the frame rate is 18.2 +- 0.3 (${fps.toFixed(2)})`);
  // Sound: the page's audio runs once the player has pressed a key or clicked
  // (before that the browser may hold it suspended), and the battle's sounds
  // start on the mixer's voices, from the same event layer as in the window.
  const afterClick = await audio();
  check(afterClick[1].started > beforeClick[1].started && !afterClick[1].held,
        `a sound starts after the first click (audio ${silentAtFirst} at the first picture, ` +
        `${sounding?.[0]} while it sounds; sounds started ${beforeClick[1].started} at the click, ` +
        `${afterClick[1].started} 11 s on)`);
  // Once the opening fight has gone quiet, the audio is suspended: a silent
  // page costs the browser no audio stream.
  await waitFor('the audio is suspended once no voice has sounded for a while', async () => {
    const [state, sound] = await audio();
    return state === 'suspended' && sound.playing === 0;
  }, 8000);

  // Pads: in play with none connected the page does not listen for one (the
  // browser polls for pads while it does); while no frame runs it does.
  const listens = async () => {
    const session = await live.target().createCDPSession();
    const { result } = await session.send('Runtime.evaluate', { expression: 'window' });
    const { listeners } = await session.send('DOMDebugger.getEventListeners', { objectId: result.objectId });
    await session.detach();
    return listeners.filter(l => l.type === 'gamepadconnected').length;
  };
  const inPlay = await listens();
  await live.keyboard.press('Pause');
  await sleep(300);
  const paused = await listens();
  // Paused, the game rests: it sleeps until the page sees input, and a key
  // wakes it at once (the rest alone lasts 250 ms).
  const resting = await lv(() => Module.vx.wake !== null);
  const resumed = await lv(() => new Promise(resolve => {
    const f = Module.vx.frames, t = performance.now();
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Pause', code: 'Pause' }));
    const look = () => (Module.vx.frames > f ? resolve(performance.now() - t) : setTimeout(look, 5));
    look();
  }));
  check(resting && resumed < 150, `paused, the game rests, and Pause wakes it: the next frame ${resumed.toFixed(0)} ms on`);
  await sleep(300);
  const playingOn = await listens();
  check(inPlay === 0 && paused === 1 && playingOn === 0,
        `the page listens for pads while paused and not in play without one (${inPlay}, ${paused}, ${playingOn})`);

  // The window host's own keys: Alt+Enter toggles full screen, Ctrl+F10 lets the mouse go.
  const altEnter = async () => {
    await live.keyboard.down('Alt');
    await live.keyboard.press('Enter');
    await live.keyboard.up('Alt');
  };
  await altEnter();
  await waitFor('Alt+Enter shows the game full screen',
                () => lv(() => document.fullscreenElement === document.getElementById('screen')));
  await altEnter();
  await waitFor('Alt+Enter again leaves full screen', () => lv(() => document.fullscreenElement === null));
  await live.keyboard.down('Control');
  await live.keyboard.press('F10');
  await live.keyboard.up('Control');
  await waitFor('Ctrl+F10 lets the mouse go', () => lv(() => document.pointerLockElement === null));
  await live.mouse.click(320, 240);
  await waitFor('a click captures it again', () => lv(() => document.pointerLockElement !== null));
  check(await lv(() => Module.vx.result === null), 'none of these keys ends the game');

  // A hidden page: the game waits, and goes on once the page shows again.
  await lv(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(300);
  const h0 = await lv(() => Module.vx.frames);
  await sleep(1500);
  const h1 = await lv(() => Module.vx.frames);
  check(h1 === h0, `no frame runs while the page is hidden (${h1 - h0} ran)`);
  check((await lv(() => Module.vx.sound().held)) === true, 'the sound is held while the page is hidden');
  await lv(() => {
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(1000);
  const h2 = await lv(() => Module.vx.frames);
  check(h2 > h1 + 10 && h2 < h1 + 22, `play goes on once shown, without catching up (${h2 - h1} frames in 1 s)`);
  check((await lv(() => Module.vx.sound().held)) === false, 'and the sound goes on');

  // A setting changed in play through the F10 menu's Settings (Sound, Mute;
  // Enter flips it either way): it applies, goes into the settings file, and
  // the game runs on after the panel and the menu close, without a fault.
  const pageErrors = () => log.filter(l => l.startsWith('page error')).length;
  const errorsBefore = pageErrors();
  const muteBefore = await lv(() => Module.vx.sound().mute);
  for (const key of ['F10', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'ArrowRight', 'ArrowDown', 'ArrowDown',
                     'Enter', 'Escape', 'Escape'])
    await live.keyboard.press(key);
  await sleep(300);
  const p0 = await lv(() => Module.vx.frames);
  await sleep(1500);
  const p1 = await lv(() => Module.vx.frames);
  const muteAfter = await lv(() => Module.vx.sound().mute);
  const settingsNow = await lv(() => new TextDecoder().decode(FS.readFile('/config/settings.toml')));
  check(p1 > p0 + 15 && pageErrors() === errorsBefore && muteAfter === !muteBefore &&
        new RegExp(`^mute = ${muteAfter}$`, 'm').test(settingsNow),
        `a setting changed in play applies and is saved, and play goes on (mute ${muteBefore} -> ${muteAfter}, ` +
        `${p1 - p0} frames in 1.5 s, ${pageErrors() - errorsBefore} page errors)`);

  const locked = await lv(() => document.pointerLockElement !== null);
  await live.keyboard.press('Escape');
  await waitFor(`Esc ends the game (the mouse was ${locked ? '' : 'not '}captured)`,
                () => lv(() => Module.vx.result !== null));
  // The change is in the browser's storage without a sync asked for: the page opened again has it.
  await sleep(500);
  await live.reload();
  await live.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
  check(await lv(() => Module.vx.sound().mute) === muteAfter, 'the page opened again has the setting changed in play');
  await live.close();

  // ---- 3. another data set ----
  if (site2) {
    const env2 = await startBrowser(site2, modules);
    try {
      const other = await openPage(env2.browser, env2.url + '?hold&new', t => log.push(t));
      await other.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
      await passStartUp(other);
      await waitFor('the game on the capitalised data set reaches the main loop',
                    () => other.evaluate(() => Module.vx.frames === 0), 20000);
      const want = runReplay('upper', startScript, 0, data2).state;
      check(isDeepStrictEqual(await other.evaluate(() => Module.vx.state()), want),
            'its state at the start of play equals vantorix-replay\'s on that set');
    } finally {
      await env2.close();
    }
  }

  // ---- 4. a stop with a message ----
  if (site3) {
    const env3 = await startBrowser(site3, modules);
    try {
      const stopped = await openPage(env3.browser, env3.url + '?new', t => log.push(t));
      await stopped.waitForFunction(() => Module.vx.firstPicture !== null, { timeout: 30000 });
      await stopped.keyboard.press('a');  // the instructions
      await sleep(700);
      await stopped.keyboard.press('a');  // the title; loading stops at the model list
      // However long the loading takes on a busy machine: the message comes, then the game waits.
      await waitFor('the stop\'s message goes to the console', () => log.join('\n').includes('File not found'), 20000);
      await sleep(500);
      check(await stopped.evaluate(() => Module.vx.result === null), 'the stop waits for a key');
      await stopped.keyboard.press('a');
      await waitFor('after the key the ended page names the stop', () => stopped.evaluate(() =>
        Module.vx.result?.status === 1 && document.getElementById('ended-message').textContent.includes('File not found')));
    } finally {
      await env3.close();
    }
  }
} catch (e) {
  check(false, `the test ran to its end (${e.stack || e})`);
} finally {
  await env.close();
  if (failures.length) console.log(log.slice(-30).join('\n'));
  if (process.env.VX_WEB_KEEP) console.log(`files kept in ${work}`);
  else rmSync(work, { recursive: true, force: true });
}
process.exit(failures.length ? 1 : 0);
