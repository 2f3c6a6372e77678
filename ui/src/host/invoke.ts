// The host's commands, each with its argument record and its success value. Every call
// goes through invoke(); a failure arrives as an Error whose message is the host's text.
import { post } from './bridge';

export interface HostCommands {
  load_document: { args: { path: string }; value: string };
  save_document: { args: { path: string; content: string }; value: null };
  backups_folder: { args: Record<string, never>; value: string };
  read_image: { args: { path: string }; value: string };
  save_export: { args: { path: string; dataBase64: string }; value: null };
  open_export: { args: { path: string }; value: null };
  run_solver: { args: { problem: string }; value: string };
  stop_solver: { args: Record<string, never>; value: null };
}

export type HostCommand = keyof HostCommands;

export type Invoke = <C extends HostCommand>(
  command: C,
  args: HostCommands[C]['args'],
) => Promise<HostCommands[C]['value']>;

export const invoke: Invoke = async (command, args) => {
  const value = await post('quorvel', { command, args });
  return (value ?? null) as never;
};
