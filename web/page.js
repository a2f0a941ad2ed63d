// The page side of the browser host: the canvas, the mouse capture hint,
// screenshot downloads, the ended view, and a small interface for tests
// (Module.vx: frames completed, time of the first picture, the game state,
// and with ?hold in the address a game that waits for runTo before each frame).
'use strict';

var Module = (function () {
  const canvas = document.getElementById('canvas');
  const hint = document.getElementById('hint');
  const files = document.getElementById('files');
  const said = document.getElementById('said');
  const picker = document.getElementById('picker');
  const say = text => { said.textContent = text; setTimeout(() => { if (said.textContent === text) said.textContent = ''; }, 3000); };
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
  let gamesMounted = false, syncing = null, lastLook = 0;
  let keptLook = null;              // what the kept folders held when last written into the storage
  const syncEvery = 5000;           // ms between looks whether the games changed
  const linkLimit = 32000;          // the longest link offered (browsers and mail take this much)
  let linked = false;               // a recording came in the fragment (/tmp/linked.script)

  function download(bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    link.textContent = name;
    files.appendChild(link);
    link.click();
    vx.downloads.push(name);
  }

  // The kept folders' files by path, size and time of the last write: what a
  // write into the browser's storage would change.
  function lookOfKept() {
    const parts = [];
    const walk = dir => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name, st = FS.stat(path);
        if (FS.isDir(st.mode)) walk(path);
        else parts.push(path, st.size, st.mtime.getTime());
      }
    };
    walk('/games');
    walk('/config');
    return parts.join('|');
  }

  // Writes the kept folders into the browser's storage (IndexedDB).
  function keepFolders() {
    const look = lookOfKept();
    return new Promise(resolve => FS.syncfs(false, err => {
      if (err) console.error('vantorix: the games could not be kept in the browser\'s storage: ' + err);
      keptLook = err ? null : look;
      resolve();
    }));
  }

  function newestRecording() {
    const names = FS.readdir('/games').filter(n => n.endsWith('.script')).sort();
    return names.length ? names[names.length - 1] : null;
  }

  // #r=... : a deflated recording in base64url, as shareLink makes it.
  async function readLink(code) {
    const text = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = Uint8Array.from(text, c => c.charCodeAt(0));
    return new Uint8Array(await new Response(
      new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'))).arrayBuffer());
  }

  // Whether this tab keeps the games and settings in the browser's storage: the
  // first tab open holds the lock for as long as it lives; another one reads
  // what is kept but writes nothing back, and says so. A page that reloads
  // waits a moment for its own earlier document to let the lock go.
  function keepStore() {
    if (!navigator.locks || !AbortSignal.timeout) return Promise.resolve(true);
    return new Promise(resolve => {
      navigator.locks.request('vantorix-store', { signal: AbortSignal.timeout(1500) }, () => {
        resolve(true);
        return new Promise(() => {});
      }).catch(() => resolve(false));
    });
  }

  function settle() {
    waiters = waiters.filter(([n, resolve]) => (vx.frames >= n ? (resolve(vx.frames), false) : true));
  }

  const vx = {
    frames: -1,          // main-loop frames completed; -1 before the main loop
    firstPicture: null,  // performance.now() of the first picture shown
    downloads: [],       // names of the files offered for download
    inputEvents: 0,      // keydown and mouse events the page has seen
    touchEvents: 0,      // touch events the page has seen
    result: null,        // { status, message } once the game has ended
    keeper: null,        // whether this tab keeps the games (false: another tab does)
    state: null,         // set by the game: () => the game state as an object
    wake: null,          // set by the game while it rests: wakes it

    // The picture at the canvas's size, of which rows firstRow .. endRow-1 changed.
    // The image is the game's own pixels in its memory, not a copy of them; it
    // is made again when they move (a new size, the memory grown).
    present(rgba, width, height, firstRow, endRow) {
      if (!image || image.width !== width || image.height !== height || image.data.buffer !== rgba.buffer ||
          image.data.byteOffset !== rgba.byteOffset)
        image = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4), width, height);
      context.putImageData(image, 0, 0, 0, firstRow, width, endRow - firstRow);
      if (vx.firstPicture === null) {
        vx.firstPicture = performance.now();
        hint.textContent = hintText;
      }
    },

    // How the session starts: a recording from the address's fragment goes on
    // from its end (3), ?new a new game at once (1), ?continue the latest game
    // (2), else the main menu (0).
    first() { return linked ? 3 : query.has('new') ? 1 : query.has('continue') ? 2 : 0; },

    // A panel of the shell takes the keys and the mouse: the page's pointer shows.
    panelMode(on) { document.body.classList.toggle('panel', on); },

    // The games folder written into the browser's storage (IndexedDB); resolves
    // once what the game has written so far is kept there.
    // Only a change is written: each call runs after the one before it, so a
    // change made while a write runs is written by the next.
    syncGames() {
      if (!gamesMounted) return Promise.resolve();
      const mine = (syncing || Promise.resolve()).then(() => lookOfKept() === keptLook ? null : keepFolders());
      syncing = mine;
      mine.then(() => { if (syncing === mine) syncing = null; });
      return mine;
    },

    // The game replaced a file (settings, a recording's summary): kept at once.
    fileReplaced() { vx.syncGames(); },

    // Called by the game after start-up (0) and after every main-loop frame;
    // true when the game is to wait (frameHeld) before its next frame.
    frameDone(n) {
      vx.frames = n;
      if (performance.now() - lastLook > syncEvery) {
        lastLook = performance.now();
        vx.syncGames();
      }
      settle();
      return n >= limit;
    },

    // After a frameDone that said so: resolves once runTo lets the game go on.
    frameHeld() {
      return new Promise(resolve => { release = resolve; });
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
    offerFile(path) {
      const name = path.slice(path.lastIndexOf('/') + 1);
      const type = name.endsWith('.script') ? 'text/plain' : name.endsWith('.png') ? 'image/png' : 'image/bmp';
      download(FS.readFile(path.startsWith('/') ? path : FS.cwd() + '/' + path), name, type);
    },

    // Save recording as...: the game being played (the newest one kept) as a
    // file for vantorix-replay or another page. Its name, or null without one.
    saveRecording() {
      const name = newestRecording();
      if (name) download(FS.readFile('/games/' + name), 'vantorix-' + name, 'text/plain');
      return name;
    },

    // The game being played as a link that opens it on any page of the game: the
    // recording deflated into the address's fragment. Null when it is too long
    // for a link (then the file is the way to send it).
    async shareLink() {
      const name = newestRecording();
      if (!name) return null;
      const packed = new Uint8Array(await new Response(
        new Blob([FS.readFile('/games/' + name)]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer());
      let text = '';
      for (let i = 0; i < packed.length; i += 8192) text += String.fromCharCode.apply(null, packed.subarray(i, i + 8192));
      const code = btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
      const link = location.origin + location.pathname + '#r=' + code;
      if (link.length > linkLimit) return null;
      return link;
    },

    // Watch a recording, A file...: the page's file dialog (opened inside the
    // key press or click that chose it, as browsers require); the file picked
    // is written to /tmp/picked.script and watched.
    pickRecording() {
      picker.value = '';
      picker.click();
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
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    window.addEventListener(type, () => { vx.touchEvents++; }, true);
  // A game at rest (a still menu, a pause, a key wait) sleeps until the page
  // sees input; the game sets vx.wake while it does.
  for (const type of ['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'wheel', 'touchstart', 'touchmove',
                      'touchend', 'touchcancel', 'resize', 'focus', 'pointerlockchange', 'fullscreenchange'])
    window.addEventListener(type, () => vx.wake?.(), true);
  // The canvas has a pixel for each device pixel of its box on the page, so the
  // shell and the overlay draw at the screen's own resolution.
  const fit = () => {
    const ratio = window.devicePixelRatio || 1, box = canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(box.width * ratio));
    const h = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  };
  new ResizeObserver(fit).observe(canvas);
  fit();
  // The page's games leave with the tab: what was played last is kept when it is hidden or closed.
  document.addEventListener('visibilitychange', () => { if (document.hidden) vx.syncGames(); });
  window.addEventListener('pagehide', () => vx.syncGames());
  // The on-screen keys give the page the key's own keydown, as a keyboard would.
  for (const button of document.querySelectorAll('#pad button')) {
    button.addEventListener('pointerdown', e => {
      e.preventDefault();
      window.dispatchEvent(new KeyboardEvent('keydown', { key: button.dataset.key, code: button.dataset.code }));
    });
  }
  document.getElementById('save').addEventListener('click', () => {
    if (!vx.saveRecording()) say('No game recorded yet');
  });
  document.getElementById('share').addEventListener('click', async () => {
    const link = await vx.shareLink();
    if (!link) return say('Too long for a link: save the recording as a file instead');
    try {
      await navigator.clipboard.writeText(link);
      say('Link copied');
    } catch {
      window.prompt('The link to this battle:', link);
    }
  });
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    if (!file) return;
    FS.writeFile('/tmp/picked.script', new Uint8Array(await file.arrayBuffer()));
    if (!vx.watchPicked?.()) say('Open the main menu to watch a recording');
  });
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
      FS.mkdir('/config');
      FS.mount(IDBFS, {}, '/config');
      addRunDependency('vx-games');
      // One tab at a time keeps the games: a sync writes this tab's folder over
      // the stored one, so a second tab's would drop what the first kept since.
      keepStore().then(keeps => {
        vx.keeper = keeps;
        gamesMounted = keeps;
        if (!keeps) document.getElementById('shared').hidden = false;
        FS.syncfs(true, err => {
          if (err) console.error('vantorix: the games kept in the browser\'s storage could not be read: ' + err);
          else keptLook = lookOfKept();  // as the storage holds them
          removeRunDependency('vx-games');
        });
      });
      // A shared battle: read once, then the address forgets it (a reload goes on
      // with the player's own game, not the link's again).
      const code = new URLSearchParams(location.hash.slice(1)).get('r');
      if (code) {
        addRunDependency('vx-link');
        history.replaceState(null, '', location.pathname + location.search);
        readLink(code)
          .then(bytes => { FS.writeFile('/tmp/linked.script', bytes); linked = true; })
          .catch(e => console.error('vantorix: the recording in the link cannot be read: ' + e))
          .finally(() => removeRunDependency('vx-link'));
      }
    }],
    print: text => console.log(text),
    printErr: text => console.error(text),
    onAbort: what => vx.ended(1, 'the program failed: ' + what),
  };
})();
