// The page of velmar-quiz-web: one 80 x 25 terminal connected to its own
// quiz program through a WebSocket on the same server.
'use strict';

(function () {
  const kCols = 80;
  const kRows = 25;
  // The 16 colours of the PC's VGA text mode.
  const kVga = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  };
  // Fonts the machine already has, with the box-drawing characters.
  const kFonts = '"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Cascadia Mono", Consolas, ' +
                 'Menlo, "Courier New", monospace';
  const kEnded = 'The quiz program has ended. Reload to start again.';
  const kLost = 'The connection to the quiz server was lost. Reload to start again.';

  const term = new Terminal({
    cols: kCols, rows: kRows, fontFamily: kFonts, fontSize: 16, theme: kVga,
    allowProposedApi: true, scrollback: 0, cursorBlink: true, minimumContrastRatio: 1,
    drawBoldTextInBrightColors: true, customGlyphs: true,
  });
  const images = new ImageAddon.ImageAddon({ sixelSupport: true, iipSupport: false });
  term.loadAddon(images);
  window.velmarImages = images;
  const screen = document.getElementById('screen');
  term.open(screen);
  window.velmarTerminal = term;  // for the browser tests: the screen's buffer and pictures

  // The browser's own uses of the function keys (help, find, reload, the
  // address bar...) give way to the quiz while the terminal has the focus.
  term.attachCustomKeyEventHandler(function (event) {
    if (event.type === 'keydown' && /^F([1-9]|1[0-2])$/.test(event.key)) event.preventDefault();
    return true;
  });

  // The largest font size at which 80 x 25 cells fit the window.
  function fit() {
    const screenEl = screen.querySelector('.xterm-screen');
    if (!screenEl) return;
    let size = term.options.fontSize;
    const fits = () => screenEl.offsetWidth <= window.innerWidth - 8 &&
                       screenEl.offsetHeight <= window.innerHeight - 48;
    for (let i = 0; i < 40 && !fits() && size > 6; ++i) term.options.fontSize = --size;
    for (let i = 0; i < 80 && size < 64; ++i) {
      term.options.fontSize = size + 1;
      if (!fits()) { term.options.fontSize = size; break; }
      ++size;
    }
    term.resize(kCols, kRows);
  }
  window.addEventListener('resize', fit);
  fit();
  term.focus();

  function notice(text) {
    const el = document.getElementById('notice');
    el.textContent = text;
    el.hidden = false;
    document.body.dataset.ended = 'yes';
  }

  const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
  const socket = new WebSocket(scheme + '//' + location.host + '/session');
  socket.binaryType = 'arraybuffer';
  const encoder = new TextEncoder();
  socket.onmessage = function (event) {
    if (event.data instanceof ArrayBuffer) term.write(new Uint8Array(event.data));
  };
  socket.onclose = function (event) {
    term.options.cursorBlink = false;
    if (event.code === 1000) notice(event.reason || kEnded);
    else notice(event.reason || kLost);
  };
  function send(bytes) {
    if (socket.readyState === WebSocket.OPEN) socket.send(bytes);
  }
  term.onData(function (text) { send(encoder.encode(text)); });
  term.onBinary(function (text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    send(bytes);
  });
})();
