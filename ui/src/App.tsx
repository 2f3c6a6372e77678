import { MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import { Notifications } from '@mantine/notifications';
import { DocumentStoreContext, useStoreView } from './core/useStore';
import type { FrameServices } from './frame/documentActions';
import { MainFrame } from './frame/MainFrame';
import { FrameServicesContext } from './frame/services';
import { StartScreen } from './frame/StartScreen';
import { theme } from './frame/theme';

function Frame() {
  const { state } = useStoreView();
  // The new-school wizard plugs in here through StartScreen's onNewSchool.
  return state.open ? <MainFrame /> : <StartScreen />;
}

export function App({ services }: { services: FrameServices }) {
  return (
    <MantineProvider theme={theme} defaultColorScheme="light">
      <Notifications position="top-right" />
      <ModalsProvider labels={{ confirm: 'Sim', cancel: 'Não' }}>
        <DocumentStoreContext.Provider value={services.store}>
          <FrameServicesContext.Provider value={services}>
            <Frame />
          </FrameServicesContext.Provider>
        </DocumentStoreContext.Provider>
      </ModalsProvider>
    </MantineProvider>
  );
}
