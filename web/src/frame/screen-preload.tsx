// Pointing at a navigation entry starts loading its screen, so the click finds it ready.
import { createContext, useContext } from "react";

export type PreloadScreen = (path: string) => void;

const PreloadContext = createContext<PreloadScreen>(() => {});

export const ScreenPreloadProvider = PreloadContext.Provider;
export const usePreloadScreen = () => useContext(PreloadContext);
