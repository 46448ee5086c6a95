// The command palette: screens, accounts, themes and help, found by typing.
import * as Dialog from "@radix-ui/react-dialog";
import { Command } from "cmdk";
import { motion } from "motion/react";
import { useMemo } from "react";
import { useNavigate } from "react-router";
import { useSelectedAccount } from "@/core/selected-account";
import { applyTheme } from "@/core/theme";
import { dialogBackdrop, dialogContent } from "@/ui/motion";
import { destinationOf, type NavItem } from "./navigation";
import { buildPaletteCommands, commandHint, commandWords, groupCommands, paletteFilter, type PaletteCommand } from "./palette-commands";
import { isApplePlatform } from "./platform";

// cmdk draws the group heading itself; it is styled through its attribute.
const GROUP = [
  "[&_[cmdk-group-heading]]:px-2.5 [&_[cmdk-group-heading]]:pt-2 [&_[cmdk-group-heading]]:pb-1",
  "[&_[cmdk-group-heading]]:font-mono [&_[cmdk-group-heading]]:text-label [&_[cmdk-group-heading]]:text-muted [&_[cmdk-group-heading]]:uppercase",
].join(" ");

interface CommandPaletteProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  items: readonly NavItem[];
}

export function CommandPalette({ open, onOpenChange, items }: CommandPaletteProps) {
  const navigate = useNavigate();
  const { accountOptions, selectAccount } = useSelectedAccount();
  const apple = isApplePlatform();
  const groups = useMemo(() => groupCommands(buildPaletteCommands(items, accountOptions)), [items, accountOptions]);

  const run = (command: PaletteCommand) => {
    onOpenChange(false);
    switch (command.kind) {
      case "navigate": {
        const to = destinationOf(command.item);
        if (to) navigate(to);
        break;
      }
      case "help":
        navigate(command.to);
        break;
      case "set-theme":
        applyTheme(command.theme);
        break;
      case "switch-account":
        selectAccount(command.accountId);
        break;
    }
  };

  const backdrop = dialogBackdrop();
  const content = dialogContent();
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay asChild>
          <motion.div className="fixed inset-0 z-40 bg-ink/40" initial={backdrop.initial} animate={backdrop.animate} transition={backdrop.transition} />
        </Dialog.Overlay>
        <Dialog.Content
          aria-label="Paleta de comandos"
          aria-describedby={undefined}
          data-command-palette=""
          className="fixed inset-x-0 top-[18%] z-50 mx-auto w-[calc(100%-2rem)] max-w-[32rem] focus:outline-none"
        >
          <Dialog.Title className="sr-only">Paleta de comandos</Dialog.Title>
          <motion.div
            initial={content.initial}
            animate={content.animate}
            transition={content.transition}
            className="overflow-hidden rounded-lg border border-line bg-surface shadow-elevacao-2"
          >
            <Command label="Paleta de comandos" filter={paletteFilter} vimBindings={false} loop>
              <Command.Input
                autoFocus
                placeholder="Buscar tela, conta ou tema…"
                aria-label="Buscar tela, conta ou tema…"
                className="h-12 w-full border-b border-line bg-transparent px-4 text-body text-ink placeholder:text-muted focus:outline-none"
              />
              {/* Beside the list, not in it: the list holds only options. */}
              <Command.Empty className="px-3 py-6 text-center text-body text-muted">Nenhum comando encontrado.</Command.Empty>
              <Command.List className="max-h-[60vh] overflow-y-auto p-1.5">
                {groups.map((group) => (
                  <Command.Group
                    key={group.heading}
                    heading={group.heading}
                    className={GROUP}
                  >
                    {group.commands.map((command) => (
                      <Command.Item
                        key={command.id}
                        value={command.id}
                        keywords={commandWords(command)}
                        onSelect={() => run(command)}
                        data-command={command.id}
                        className="flex h-9 cursor-pointer items-center gap-3 rounded-sm px-2.5 text-body text-ink data-[selected=true]:bg-surface-2"
                      >
                        <span className="min-w-0 flex-1 truncate">{command.label}</span>
                        <span className="font-mono text-caption text-muted" data-command-hint="">
                          {commandHint(command, apple)}
                        </span>
                      </Command.Item>
                    ))}
                  </Command.Group>
                ))}
              </Command.List>
            </Command>
          </motion.div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
