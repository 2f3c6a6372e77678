import { createContext, useContext, useSyncExternalStore } from 'react';
import type { FrameServices } from './documentActions';
import type { FrameView } from './frameStore';

export const FrameServicesContext = createContext<FrameServices | null>(null);

export function useFrameServices(): FrameServices {
  const services = useContext(FrameServicesContext);
  if (!services) throw new Error('FrameServicesContext em falta');
  return services;
}

export function useFrameView(): FrameView {
  const { frame } = useFrameServices();
  return useSyncExternalStore(frame.subscribe, frame.getSnapshot);
}
