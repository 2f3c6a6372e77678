// Renders the frame as the page does, around the given services, in jsdom.
import { MantineProvider } from '@mantine/core';
import { ModalsProvider } from '@mantine/modals';
import { Notifications } from '@mantine/notifications';
import { render } from '@testing-library/react';
import { DocumentStoreContext, useStoreView } from '../core/useStore';
import type { FrameServices } from '../frame/documentActions';
import { MainFrame } from '../frame/MainFrame';
import { FrameServicesContext } from '../frame/services';
import { StartScreen } from '../frame/StartScreen';
import { cssVariablesResolver, theme } from '../frame/theme';

// Mantine measures and listens to media queries; jsdom has neither.
export function installBrowserStandIns(): void {
  window.matchMedia ??= (query: string) =>
    ({
      matches: false,
      media: query,
      onchange: null,
      addListener: () => {},
      removeListener: () => {},
      addEventListener: () => {},
      removeEventListener: () => {},
      dispatchEvent: () => false,
    }) as MediaQueryList;
  if (!('ResizeObserver' in window)) {
    (window as unknown as { ResizeObserver: unknown }).ResizeObserver = class {
      observe() {}
      unobserve() {}
      disconnect() {}
    };
  }
  Element.prototype.scrollIntoView ??= () => {};
}

function Frame({ onNewSchool }: { onNewSchool?: () => void }) {
  const { state } = useStoreView();
  return state.open ? <MainFrame /> : <StartScreen onNewSchool={onNewSchool} />;
}

export function renderFrame(services: FrameServices, onNewSchool?: () => void) {
  installBrowserStandIns();
  return render(
    <MantineProvider theme={theme} cssVariablesResolver={cssVariablesResolver}>
      <Notifications />
      <ModalsProvider>
        <DocumentStoreContext.Provider value={services.store}>
          <FrameServicesContext.Provider value={services}>
            <Frame onNewSchool={onNewSchool} />
          </FrameServicesContext.Provider>
        </DocumentStoreContext.Provider>
      </ModalsProvider>
    </MantineProvider>,
  );
}
