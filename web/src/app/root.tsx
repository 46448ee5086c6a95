// What the page draws into #root. The route table and the shell mount here.
import { BrandMark, BrandWordmark } from "../shell/brand";

export function Root() {
  return (
    <main className="grid h-full place-items-center bg-canvas text-ink" data-app-root="">
      <div className="flex flex-col items-center gap-6">
        <BrandMark className="size-16" />
        <BrandWordmark className="h-[22px] w-[66px]" />
      </div>
    </main>
  );
}
