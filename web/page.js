// The page side of the browser host: the canvas, the mouse capture hint,
// screenshot downloads, the ended view, and a small interface for tests
// (Module.vx: frames completed, time of the first picture, the game state,
// and with ?hold in the address a game that waits for runTo before each frame).
'use strict';

var Module = (function () {
  const canvas = document.getElementById('canvas');
  const hint = document.getElementById('hint');
  const files = document.getElementById('files');
  // A desynchronized canvas skips a compositing step per picture: about a quarter
  // less CPU in Chromium without a GPU.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  let image = null;
  const query = new URLSearchParams(location.search);
  const hold = query.has('hold');
  const hintText = 'Click in the picture to capture the mouse; Ctrl+F10 lets it go. ' +
                   'q or Esc quits (the first Esc may only let the mouse go).';

  let limit = hold ? 0 : Infinity;  // frames the game may complete before it waits
  let release = null;               // lets a waiting game go on
  let waiters = [];                 // [frames, resolve] of runTo and whenFrames
  let gamesMounted = false, syncing = null, lastSync = 0;
  const syncEvery = 5000;           // ms between writes of the games into the browser's storage

  function settle() {
    waiters = waiters.filter(([n, resolve]) => (vx.frames >= n ? (resolve(vx.frames), false) : true));
  }

  const vx = {
    frames: -1,          // main-loop frames completed; -1 before the main loop
    firstPicture: null,  // performance.now() of the first picture shown
    downloads: [],       // names of the files offered for download
    inputEvents: 0,      // keydown and mouse events the page has seen
    result: null,        // { status, message } once the game has ended
    state: null,         // set by the game: () => the game state as an object

    // The picture at the canvas's size, of which rows firstRow .. endRow-1 changed.
    present(rgba, width, height, firstRow, endRow) {
      if (!image || image.width !== width || image.height !== height) image = context.createImageData(width, height);
      const from = firstRow * width * 4, to = endRow * width * 4;
      image.data.set(rgba.subarray(from, to), from);
      context.putImageData(image, 0, 0, 0, firstRow, width, endRow - firstRow);
      if (vx.firstPicture === null) {
        vx.firstPicture = performance.now();
        hint.textContent = hintText;
      }
    },

    // How the session starts: ?new a new game at once, ?continue the latest game,
    // else the main menu.
    first() { return query.has('new') ? 1 : query.has('continue') ? 2 : 0; },

    // A panel of the shell takes the keys and the mouse: the page's pointer shows.
    panelMode(on) { document.body.classList.toggle('panel', on); },

    // The games folder written into the browser's storage (IndexedDB); resolves
    // once what the game has written so far is kept there.
    syncGames() {
      if (!gamesMounted) return Promise.resolve();
      if (!syncing) {
        syncing = new Promise(resolve => FS.syncfs(false, err => {
          if (err) console.error('vantorix: the games could not be kept in the browser\'s storage: ' + err);
          lastSync = performance.now();
          resolve();
        })).then(() => { syncing = null; });
      }
      return syncing;
    },

    // Called by the game after start-up (0) and after every main-loop frame.
    async frameDone(n) {
      vx.frames = n;
      if (performance.now() - lastSync > syncEvery) vx.syncGames();
      settle();
      if (n >= limit) await new Promise(resolve => { release = resolve; });
    },

    // With ?hold: lets the game run until n frames are complete; resolves then.
    runTo(n) {
      limit = n;
      const done = vx.whenFrames(n);
      if (release && vx.frames < n) { const r = release; release = null; r(); }
      return done;
    },

    whenFrames(n) {
      return new Promise(resolve => { waiters.push([n, resolve]); settle(); });
    },

    // A file the game wrote (a screenshot): offered as a download at once, and
    // listed in the corner for a second try.
    offerFile(name) {
      const bytes = FS.readFile(FS.cwd() + '/' + name);
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/bmp' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.textContent = name;
      files.appendChild(link);
      link.click();
      vx.downloads.push(name);
    },

    ended(status, message) {
      vx.result = { status, message };
      document.getElementById('screen').hidden = true;
      hint.hidden = true;
      document.getElementById('ended-message').textContent =
        status === 0 ? '' : 'It stopped: ' + (message || 'an error (see the console)');
      document.getElementById('ended').hidden = false;
      document.getElementById('restart').focus();
    },

    // In full screen the page asks for the Esc key (Keyboard Lock, where the
    // browser has it), so Esc reaches the game even while the mouse is captured;
    // holding Esc still leaves full screen.
    toggleFullscreen() {
      if (document.fullscreenElement) {
        document.exitFullscreen();
        return;
      }
      document.getElementById('screen').requestFullscreen()
        .then(() => navigator.keyboard?.lock?.(['Escape']))
        .catch(() => {});
    },
  };

  // Counted so that a test knows its input has arrived (the browser may hold mouse
  // motion back until its next frame) before it lets the game run on.
  for (const type of ['keydown', 'mousedown', 'mouseup', 'mousemove'])
    window.addEventListener(type, () => { vx.inputEvents++; }, true);
  // The canvas has a pixel for each device pixel of its box on the page, so the
  // shell and the overlay draw at the screen's own resolution.
  const fit = () => {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  };
  new ResizeObserver(fit).observe(canvas);
  fit();
  // The page's games leave with the tab: what was played last is kept when it is hidden or closed.
  document.addEventListener('visibilitychange', () => { if (document.hidden) vx.syncGames(); });
  window.addEventListener('pagehide', () => vx.syncGames());
  document.getElementById('restart').addEventListener('click', () => location.reload());
  canvas.addEventListener('contextmenu', e => e.preventDefault());
  document.addEventListener('pointerlockchange', () => {
    document.body.classList.toggle('captured', document.pointerLockElement === canvas);
  });

  return {
    canvas,
    vx,
    // The games folder comes back from the browser's storage before the game starts.
    preRun: [() => {
      FS.mkdir('/games');
      FS.mount(IDBFS, {}, '/games');
      FS.chmod('/games', 0o700);  // the game replays only from a folder no one else may write
      gamesMounted = true;
      addRunDependency('vx-games');
      FS.syncfs(true, err => {
        if (err) console.error('vantorix: the games kept in the browser\'s storage could not be read: ' + err);
        removeRunDependency('vx-games');
      });
    }],
    print: text => console.log(text),
    printErr: text => console.error(text),
    onAbort: what => vx.ended(1, 'the program failed: ' + what),
  };
})();
