// The recently used school files, most recent first, kept in the web view's local storage
// so that they outlive the program.

export const RECENT_FILES_KEY = 'quorvel.recentes';
export const RECENT_FILES_LIMIT = 8;

export type SettingsStorage = Pick<Storage, 'getItem' | 'setItem'>;

function defaultStorage(): SettingsStorage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

export function recentFiles(storage: SettingsStorage | null = defaultStorage()): string[] {
  try {
    const raw = storage?.getItem(RECENT_FILES_KEY);
    if (raw == null) return [];
    const parsed: unknown = JSON.parse(raw);
    if (!Array.isArray(parsed)) return [];
    return parsed.filter((entry): entry is string => typeof entry === 'string');
  } catch {
    return [];
  }
}

function write(storage: SettingsStorage | null, list: string[]): void {
  try {
    storage?.setItem(RECENT_FILES_KEY, JSON.stringify(list));
  } catch {
    // A full or disabled storage only costs the user the list; nothing to report.
  }
}

export function addRecentFile(path: string, storage: SettingsStorage | null = defaultStorage()): void {
  const list = [path, ...recentFiles(storage).filter((entry) => entry !== path)];
  write(storage, list.slice(0, RECENT_FILES_LIMIT));
}

export function removeRecentFile(path: string, storage: SettingsStorage | null = defaultStorage()): void {
  write(
    storage,
    recentFiles(storage).filter((entry) => entry !== path),
  );
}

/** The file's name without its folders; paths from other systems may use backslashes. */
export function displayName(path: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut < 0 ? path : path.slice(cut + 1);
}
