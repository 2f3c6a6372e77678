import { MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import { Notifications } from '@mantine/notifications';
import { DocumentStoreContext, useStoreSelect } from './core/useStore';
import type { FrameServices } from './frame/documentActions';
import { MainFrame } from './frame/MainFrame';
import { FrameServicesContext, useFrameServices } from './frame/services';
import { cssVariablesResolver, theme } from './frame/theme';
import { useWindowCloseRequest } from './frame/windowClose';
import classes from './frame/frame.module.css';
import { NewSchoolStart } from './screens/wizard/NewSchoolStart';

// Over the main frame, notifications keep clear of the header: its buttons ("Gravar" among
// them) stay usable while a failure waits to be read.
function FrameNotifications() {
  const open = useStoreSelect((v) => v.state.open);
  return <Notifications position="top-right" className={open ? classes.notificationsBelowHeader : undefined} />;
}

function Frame() {
  const open = useStoreSelect((v) => v.state.open);
  useWindowCloseRequest(useFrameServices());
  return open ? <MainFrame /> : <NewSchoolStart />;
}

export function App({ services }: { services: FrameServices }) {
  return (
    <MantineProvider theme={theme} cssVariablesResolver={cssVariablesResolver} defaultColorScheme="light">
      <ModalsProvider labels={{ confirm: 'Sim', cancel: 'Não' }}>
        <DocumentStoreContext.Provider value={services.store}>
          <FrameNotifications />
          <FrameServicesContext.Provider value={services}>
            <Frame />
          </FrameServicesContext.Provider>
        </DocumentStoreContext.Provider>
      </ModalsProvider>
    </MantineProvider>
  );
}
