// Says below a list how many of the rows the server sent were left out as unreadable.
import { leftOutText } from "@/api/answer";
import { cx } from "./class-names";

export function LeftOutNote({ count, className }: { count: number; className?: string }) {
  const note = leftOutText(count);
  if (note === null) return null;
  return (
    <p role="status" data-left-out={count} className={cx("mt-2 text-caption text-muted", className)}>
      {note}
    </p>
  );
}
