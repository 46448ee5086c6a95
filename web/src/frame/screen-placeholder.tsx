import type { ScreenPlaceholderProps } from "./parts";
import { ScreenPlaceholder as PlaceholderBody } from "@/ui/widgets/skeletons";
import { AppShell } from "./app-shell";

// While the signed-in identity loads: the frame, the screen's title and two skeleton sections.
export function ShellScreenPlaceholder({ navKey, title }: ScreenPlaceholderProps) {
  return (
    <AppShell navKey={navKey}>
      <PlaceholderBody title={title} />
    </AppShell>
  );
}
