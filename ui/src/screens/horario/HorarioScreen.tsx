import { useDocumentStore } from '../../core/useStore';
import { useFrameServices } from '../../frame/services';
import { listen } from '../../host';
import type { ScreenProps } from '../registry';
import { HorarioPage } from './HorarioPage';
import { pageNotices } from './notices';

/** The timetable page on the open school, the real host and the frame's question dialog. */
export function HorarioScreen({ navigate }: ScreenProps) {
  const store = useDocumentStore();
  const services = useFrameServices();
  return (
    <HorarioPage
      store={store}
      invoke={services.host.invoke}
      ask={services.ask}
      listen={listen}
      notices={pageNotices}
      navigate={navigate}
    />
  );
}
