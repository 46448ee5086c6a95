// What the conversation pane takes from the folder context.
export { useFolderContextSlot } from "./use-folder-context-slot";
