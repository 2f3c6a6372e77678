// The data screens' window benchmarks start the same way: the generated XL school (120 classes,
// 189 teachers, 1 440 lessons) written to a folder of their own and opened in a fresh window.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { openFixture } from '../../tests/e2e/data-screens-helpers.mjs';
import { env, openApp } from '../../tests/e2e/support/index.mjs';

export async function openXlSchool(folderName) {
  const folder = path.join(env.work, folderName);
  fs.mkdirSync(folder, { recursive: true });
  execFileSync(path.join(path.dirname(env.app), 'quorvel-bench-generate'), [folder], { stdio: 'ignore' });
  const app = await openApp();
  await openFixture(app, path.join(folder, 'XL.horario'));
  return app;
}
