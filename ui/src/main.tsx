import '@mantine/core/styles.css';
import '@mantine/notifications/styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { loadCore } from './core/module';
import { DocumentStore } from './core/store';
import { ask, askOrCancel, notifyFailure } from './frame/dialogs';
import { FrameStore } from './frame/frameStore';
import { installHostEvents, invoke, openFileDialog, saveFileDialog } from './host';
import { WINDOW_TITLE } from './product';

installHostEvents();
document.title = WINDOW_TITLE;

const root = createRoot(document.getElementById('root')!);

loadCore().then(
  (core) => {
    const services = {
      store: new DocumentStore(core),
      frame: new FrameStore(),
      host: { invoke, openFileDialog, saveFileDialog },
      notifyFailure,
      ask,
      askOrCancel,
    };
    root.render(
      <StrictMode>
        <App services={services} />
      </StrictMode>,
    );
  },
  (error: unknown) => {
    root.render(<p style={{ padding: 24, fontFamily: 'sans-serif' }}>Não foi possível iniciar: {String(error)}</p>);
  },
);
