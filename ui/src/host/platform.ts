// Native dialogs and the desktop's opener. They travel on their own channel so that the
// command channel carries only the host's own commands.
import { post } from './bridge';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenFileOptions {
  title: string;
  filters: FileFilter[];
  multiple: false;
  directory: false;
}

export interface SaveFileOptions {
  title: string;
  filters: FileFilter[];
  defaultPath?: string;
}

function pathOrNull(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

export async function openFileDialog(options: OpenFileOptions): Promise<string | null> {
  return pathOrNull(await post('quorvelPlatform', { op: 'openFile', options }));
}

export async function saveFileDialog(options: SaveFileOptions): Promise<string | null> {
  return pathOrNull(await post('quorvelPlatform', { op: 'saveFile', options }));
}

export async function openUrl(url: string): Promise<void> {
  await post('quorvelPlatform', { op: 'openUrl', url });
}
