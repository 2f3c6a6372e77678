import { useMemo } from 'react';

import { StartScreen } from '../../frame/StartScreen';
import { useFrameServices } from '../../frame/services';
import { useNewSchoolWizard } from './NewSchoolWizard';
import { storeNewSchoolCore } from './newSchoolCore';

/**
 * The start screen with its "Nova escola" wizard. The wizard's entry lives here, so it survives a
 * cancel for as long as the start screen is shown, and goes when a school opens.
 */
export function NewSchoolStart() {
  const { store } = useFrameServices();
  const core = useMemo(() => storeNewSchoolCore(store), [store]);
  const wizard = useNewSchoolWizard(core);
  return (
    <>
      <StartScreen onNewSchool={wizard.open} />
      {wizard.element}
    </>
  );
}
