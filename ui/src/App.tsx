import { MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import { Notifications } from '@mantine/notifications';
import { DocumentStoreContext, useStoreView } from './core/useStore';
import type { FrameServices } from './frame/documentActions';
import { MainFrame } from './frame/MainFrame';
import { FrameServicesContext } from './frame/services';
import { theme } from './frame/theme';
import { NewSchoolStart } from './screens/wizard/NewSchoolStart';

function Frame() {
  const { state } = useStoreView();
  return state.open ? <MainFrame /> : <NewSchoolStart />;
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
