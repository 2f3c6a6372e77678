export { asError } from './bridge';
export { invoke, type HostCommand, type HostCommands, type Invoke } from './invoke';
export { openFileDialog, saveFileDialog, openUrl, type FileFilter, type OpenFileOptions, type SaveFileOptions } from './platform';
export { listen, installHostEvents, type HostEventHandler } from './events';
