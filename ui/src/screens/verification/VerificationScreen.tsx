import { useStoreView } from '../../core/useStore';
import type { ScreenProps } from '../registry';
import { VerificationPage } from './VerificationPage';

/** The verification page on the open school's current findings. */
export function VerificationScreen({ navigate }: ScreenProps) {
  const { issues } = useStoreView();
  return <VerificationPage issues={issues} onNavigate={navigate} />;
}
