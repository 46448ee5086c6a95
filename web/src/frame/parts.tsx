// The pieces of other features that the skeleton draws: the frame of a screen, its loading
// placeholder, the desktop title bar, the importer gate and the verification-code enrolment.
// Each feature hands its piece in here when it is built; until then the skeleton draws the
// minimal frame below, or nothing.
import { createContext, useContext, type ComponentType, type ReactNode } from "react";
import { AccountProvider } from "@/core/selected-account";

export interface ShellProps {
  navKey: string;
  children: ReactNode;
}

export interface ScreenPlaceholderProps {
  navKey: string;
  title: string;
}

export interface AgentPanelPartProps {
  // The navigation key of the screen on display.
  active: string;
  open: boolean;
  onOpenChange(open: boolean): void;
}

export interface AppParts {
  // Wraps every screen that has a navigation key; mounts the selected-account context.
  Shell: ComponentType<ShellProps>;
  // What a guarded screen shows while the signed-in identity loads.
  ScreenPlaceholder: ComponentType<ScreenPlaceholderProps>;
  // Drawn above everything in the desktop window only.
  TitleBar?: ComponentType;
  ImporterGate?: ComponentType<{ children: ReactNode }>;
  // The enrolment widget in its required mode.
  RequiredTotpEnrolment?: ComponentType;
  // The application-update pill of the shell's top strip.
  UpdatePill?: ComponentType;
  // The local Brain panel, which the settings and the importer screens show too.
  BrainLocalPanel?: ComponentType;
  // The assistant drawn in the shell's right column while it is open (loaded the first time).
  AgentPanel?: ComponentType<AgentPanelPartProps>;
}

function BareShell({ navKey, children }: ShellProps) {
  return (
    <AccountProvider>
      <div className="min-h-0 flex-1 overflow-auto p-6" data-nav-key={navKey}>
        {children}
      </div>
    </AccountProvider>
  );
}

function BarePlaceholder({ navKey, title }: ScreenPlaceholderProps) {
  return (
    <BareShell navKey={navKey}>
      <div role="status" aria-label="Carregando…" className="flex flex-col gap-6">
        <h1 className="text-title text-ink">{title}</h1>
        {[0, 1].map((section) => (
          <div key={section} className="flex flex-col gap-2 border-t border-line pt-5">
            <div className="h-5 w-1/3 animate-pulse rounded-sm bg-line" />
            <div className="h-4 w-2/3 animate-pulse rounded-sm bg-line" />
          </div>
        ))}
      </div>
    </BareShell>
  );
}

export const DEFAULT_PARTS: AppParts = { Shell: BareShell, ScreenPlaceholder: BarePlaceholder };

const PartsContext = createContext<AppParts>(DEFAULT_PARTS);

export const AppPartsProvider = PartsContext.Provider;
export const useAppParts = () => useContext(PartsContext);
