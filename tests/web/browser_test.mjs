// velmar-quiz-web in a real browser: the system's chromium, headless, driven
// by playwright-core. The screen is read from the terminal's own buffer.
//
// 1. The demo quiz CELLS taken by keys to its score record; the page then
//    says the program has ended.
// 2. [F5] reaches the program (the calculator) and does not reload the
//    page; the browser's own F1, F3, F5 and F6 are prevented while the
//    terminal has the focus.
// 3. A tab closed in the middle of a quiz ends that program alone; the quiz
//    and score files stay sound.
// 4. Thirty tabs at once, each with its own program: thirty score records.
// 5. A sixel picture comes out as pixels (the image addon).
//
// Usage: node browser_test.mjs SERVER QUIZ QUIZFILE DEMO_DIR ASSETS NPM_DIR
// Exits 77 (skip) without chromium, unless CI=true.
import { execFileSync, spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [server, quiz, quizfile, demo, assets, npmDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
const require = createRequire(path.join(npmDir, 'package.json'));

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of names) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  return null;
}
const browserPath = findOnPath(['chromium', 'chromium-browser']);
if (!browserPath) {
  console.error('chromium is not installed');
  process.exit(process.env.CI === 'true' ? 1 : 77);
}
const { chromium } = require('playwright-core');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmar-web-'));
const data = path.join(work, 'data');
fs.cpSync(path.join(demo, 'TESTER'), path.join(data, 'TESTER'), { recursive: true });
// A quiz that offers the calculator, in a course of its own.
fs.mkdirSync(path.join(data, 'TESTER', 'MATHS'));
fs.writeFileSync(path.join(work, 'sums.toml'), `title = "SUMS"
course = "Maths 101"
calculator = true

[[question]]
key = "A"
text = "What is 12 + 3? A) 15 B) 16"
`);
execFileSync(quizfile, ['build', path.join(work, 'sums.toml'), '-o', path.join(data, 'TESTER/MATHS/SUMS.QIZ')]);
const cellsQuiz = path.join(data, 'TESTER/BIOLOGY/CELLS.QIZ');
const cellsScores = path.join(data, 'TESTER/BIOLOGY/CELLS.SCR');

let serverProcess = null;
let browser = null;
async function cleanUp() {
  if (browser) await browser.close().catch(() => {});
  if (serverProcess && serverProcess.exitCode === null) serverProcess.kill('SIGKILL');
  fs.rmSync(work, { recursive: true, force: true });
}
function fail(message) {
  throw new Error(message);
}

async function startServer(program = quiz) {
  serverProcess = spawn(server, ['--listen', '127.0.0.1:0', '--quiz', program, '--data', data, '--assets', assets],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let text = '';
    serverProcess.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /listening on http:\/\/[^:]+:(\d+)\//.exec(text);
      if (match) resolve(Number(match[1]));
    });
    serverProcess.on('exit', () => reject(new Error('the server ended at start: ' + text)));
  });
}

// The quiz programs the server runs now.
function quizChildren() {
  try {
    return execFileSync('pgrep', ['-P', String(serverProcess.pid)]).toString().trim().split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

async function screen(page) {
  return page.evaluate(() => {
    const buffer = window.velmarTerminal.buffer.active;
    const rows = [];
    for (let y = 0; y < 25; ++y) rows.push(buffer.getLine(buffer.viewportY + y)?.translateToString(true) ?? '');
    return rows;
  });
}
async function waitFor(page, text, seconds = 15) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const rows = await screen(page);
    const hit = rows.find((row) => (text instanceof RegExp ? text.test(row) : row.includes(text)));
    if (hit !== undefined) return rows;
    if (Date.now() > end) fail(`the screen never showed ${text}:\n` + rows.map((r) => '  | ' + r).join('\n'));
    await new Promise((r) => setTimeout(r, 50));
  }
}
async function keys(page, ...names) {
  for (const name of names) await page.keyboard.press(name);
}

async function openQuizPage(context, port) {
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => window.velmarTerminal !== undefined);
  await page.locator('.xterm-helper-textarea').focus();
  return page;
}

// From the title screen to the first graded question of CELLS.
async function toCellsQuestion(page, name) {
  await waitFor(page, 'Windows 95? Press [F1]');
  await keys(page, 'Space');
  await waitFor(page, "Welcome to 'Velmar Quiz'");
  await keys(page, 'Enter');
  await waitFor(page, 'Use arrow keys to choose course');
  await keys(page, 'Enter');
  await waitFor(page, 'CELLS');
  await keys(page, 'Enter');
  await waitFor(page, 'Enter password');
  await page.keyboard.type('MITOSIS');
  await keys(page, 'Enter');
  const rows = await waitFor(page, /Press any key\.|Press \[F1\] to begin\./);
  if (rows.some((row) => row.includes('cannot be displayed'))) await keys(page, 'Space');
  await waitFor(page, 'Press [F1] to begin.');
  await keys(page, 'F1');
  await waitFor(page, 'Enter your name');
  await page.keyboard.type(name);
  await keys(page, 'Enter');
  await waitFor(page, 'Press any key to begin.');
  await keys(page, 'Space');
  await waitFor(page, 'How much of the reading did you do before class?');
  await keys(page, '1', 'Escape');
  await waitFor(page, 'End survey questions and begin graded questions? Y-N');
  await keys(page, 'y');
  await waitFor(page, 'Press any key to begin.');
  await keys(page, 'Space');
  // The reading that belongs to the graded questions comes first.
  await waitFor(page, 'Document viewer');
  await keys(page, 'Escape');
  await waitFor(page, 'Which part of the cell releases the energy stored in food?');
}

// From a question to the grade, the score record and the goodbye.
async function finishCells(page) {
  await keys(page, 'Escape');
  await waitFor(page, 'Are you sure you want to quit & grade? Y-N');
  await keys(page, 'y');
  await waitFor(page, /You have correctly answered \d+ out of \d+ questions\./);
  await waitFor(page, '3. Quit.');
  await keys(page, '3');
  await waitFor(page, '4. Quit.');
  await keys(page, '4');
  await page.waitForFunction(() => document.body.dataset.ended === 'yes', null, { timeout: 15000 });
  const notice = await page.locator('#notice').textContent();
  if (notice !== 'The quiz program has ended. Reload to start again.') fail('the page said: ' + notice);
}

function scoreNames() {
  if (!fs.existsSync(cellsScores)) return [];
  const csv = execFileSync(quizfile, ['scores', cellsScores, '--csv']).toString().trim().split('\n').slice(1);
  return csv.map((line) => JSON.parse(line.split('",')[0] + '"'));
}
function checkFiles() {
  execFileSync(quizfile, ['check', cellsQuiz]);  // throws on a nonzero status
  scoreNames();
}

async function waitNoChildren(seconds = 15) {
  const end = Date.now() + seconds * 1000;
  while (quizChildren().length > 0) {
    if (Date.now() > end) fail('quiz programs still running: ' + quizChildren().join(' '));
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function main() {
  const port = await startServer();
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--host-resolver-rules=MAP rebind.example 127.0.0.1'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: browserPath, headless: true, args });
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });

  // 1. The demo quiz to its score record.
  {
    const page = await openQuizPage(context, port);
    const size = await page.evaluate(() => {
      const el = document.querySelector('.xterm-screen');
      return { cols: window.velmarTerminal.cols, rows: window.velmarTerminal.rows, w: el.offsetWidth,
               h: el.offsetHeight };
    });
    if (size.cols !== 80 || size.rows !== 25 || size.w > 1280 || size.h > 800 || size.w < 640)
      fail('the terminal does not fit the window: ' + JSON.stringify(size));
    await toCellsQuestion(page, 'Doe, Jane');
    const rows = await screen(page);
    if (!/^ QUEST\. +1 OF +5 +DOE, JANE +Biology 101 +The Cell/.test(rows[0])) fail('top row: ' + rows[0]);
    await finishCells(page);
    const names = scoreNames();
    if (names.length !== 1 || names[0] !== 'DOE, JANE') fail('score records: ' + JSON.stringify(names));
    await page.close();
    await waitNoChildren();
    console.log('ok: the demo quiz to its score record');
  }

  // 2. [F5] and the browser's own function keys.
  {
    const page = await openQuizPage(context, port);
    await waitFor(page, 'Windows 95? Press [F1]');
    const prevented = await page.evaluate(() => {
      const target = document.querySelector('.xterm-helper-textarea');
      return ['F1', 'F3', 'F5', 'F6', 'F11', 'F12'].filter((key) => {
        const event = new KeyboardEvent('keydown', { key, code: key, bubbles: true, cancelable: true });
        target.dispatchEvent(event);
        return !event.defaultPrevented;
      });
    });
    if (prevented.length > 0) fail('the browser keeps its default for ' + prevented.join(' '));
    await page.evaluate(() => { window.velmarMarker = 'still here'; });
    await keys(page, 'Space');
    await waitFor(page, "Welcome to 'Velmar Quiz'");
    await keys(page, 'Enter');
    await waitFor(page, 'MATHS');
    await keys(page, 'ArrowDown', 'ArrowDown', 'Enter');
    await waitFor(page, 'SUMS');
    await keys(page, 'Enter');
    await waitFor(page, 'What is 12 + 3?');
    await keys(page, 'F5');
    await waitFor(page, 'F9 = Keys');
    await page.keyboard.type('7*6');
    await keys(page, 'Enter');
    await waitFor(page, /│ +42 +│/);
    const marker = await page.evaluate(() => window.velmarMarker);
    if (marker !== 'still here') fail('[F5] reloaded the page');
    await page.close();
    await waitNoChildren();
    console.log('ok: [F5] reaches the calculator');
  }

  // 3. A tab closed in the middle of a quiz.
  {
    const other = await openQuizPage(context, port);
    await waitFor(other, 'Windows 95? Press [F1]');
    const page = await openQuizPage(context, port);
    await toCellsQuestion(page, 'Gone, Tab');
    if (quizChildren().length !== 2) fail('two quiz programs expected, not ' + quizChildren().length);
    await page.close();
    const end = Date.now() + 15000;
    while (quizChildren().length !== 1) {
      if (Date.now() > end) fail('the closed tab\'s program is still running');
      await new Promise((r) => setTimeout(r, 100));
    }
    checkFiles();
    // The other tab's program is untouched.
    await keys(other, 'Space');
    await waitFor(other, "Welcome to 'Velmar Quiz'");
    await other.close();
    await waitNoChildren();
    console.log('ok: a closed tab ends its own program; the files are sound');
  }

  // 4. Thirty tabs at once.
  {
    const before = scoreNames().length;
    const pages = [];
    for (let i = 0; i < 30; ++i) pages.push(await openQuizPage(context, port));
    await Promise.all(pages.map(async (page, i) => {
      await toCellsQuestion(page, `Student, Number ${String(i + 1).padStart(2, '0')}`);
      await finishCells(page);
    }));
    const names = scoreNames().slice(before).sort();
    const want = Array.from({ length: 30 }, (_, i) => `STUDENT, NUMBER ${String(i + 1).padStart(2, '0')}`);
    if (JSON.stringify(names) !== JSON.stringify(want)) fail('score records: ' + JSON.stringify(names));
    checkFiles();
    for (const page of pages) await page.close();
    await waitNoChildren();
    console.log('ok: thirty tabs, thirty score records');
  }

  let picturePort = 0;
  // 5. A sixel picture shown as pixels: a program that draws a red square.
  {
    serverProcess.kill('SIGTERM');
    await new Promise((r) => serverProcess.once('exit', r));
    const picture = path.join(work, 'picture.sh');
    fs.writeFileSync(picture, "#!/bin/sh\nprintf 'picture:\\033Pq#1;2;100;0;0#1!24~-#1!24~\\033\\\\'\nsleep 30\n");
    fs.chmodSync(picture, 0o755);
    picturePort = await startServer(picture);
    const page = await openQuizPage(context, picturePort);
    await waitFor(page, 'picture:');
    await page.waitForFunction(() => window.velmarImages.getImageAtBufferCell(8, 0) !== undefined, null,
                               { timeout: 10000 });
    const pixel = await page.evaluate(() => {
      const canvas = window.velmarImages.getImageAtBufferCell(8, 0);
      return Array.from(canvas.getContext('2d').getImageData(2, 2, 1, 1).data);
    });
    if (pixel[0] < 200 || pixel[1] > 40 || pixel[2] > 40) fail('the picture\'s pixel is ' + pixel.join(','));
    await page.close();
    console.log('ok: a sixel picture as pixels');
  }

  // 6. DNS rebinding: rebind.example resolves to the server. Neither the page
  // under that name nor a session opened by a page of that origin (its own
  // script, as the attacker served it before the name was rebound) is let in.
  {
    await waitNoChildren();
    const page = await context.newPage();
    const reply = await page.goto(`http://rebind.example:${picturePort}/`);
    if (reply.status() !== 421) fail('the page under a rebound name: status ' + reply.status());
    await page.route(`http://rebind.example:${picturePort}/attack`, (route) => route.fulfill({
      contentType: 'text/html',
      body: `<script>
        window.result = new Promise((resolve) => {
          const socket = new WebSocket('ws://rebind.example:${picturePort}/');
          socket.onopen = () => resolve('opened');
          socket.onclose = (event) => resolve('closed ' + event.code);
        });
      </script>`,
    }));
    await page.goto(`http://rebind.example:${picturePort}/attack`);
    const result = await page.evaluate(() => window.result);
    if (result === 'opened') fail('a page of a rebound name opened a session');
    if (quizChildren().length !== 0) fail('a quiz program was started for it');
    await page.close();
    console.log('ok: a rebound name is refused, page and session');
  }
}

main().then(async () => {
  await cleanUp();
  process.exit(0);
}, async (error) => {
  console.error('FAILED: ' + error.message);
  await cleanUp();
  process.exit(1);
});
