// The revenue bridge: from the marketplace's gross sales to the revenue this screen recognises.
import { Card, CardDescription, CardTitle } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { bridgeRows, type RevenueBridge } from "./financial-rules";

export function BridgeCard({ bridge, title = "Por que difere do painel do MELI?" }: { bridge: RevenueBridge; title?: string }) {
  return (
    <Card kind="pagina" data-revenue-bridge="">
      <CardTitle>{title}</CardTitle>
      {bridge.note && <CardDescription muted>{bridge.note}</CardDescription>}
      <table className="mt-3 w-full text-body">
        <tbody>
          {bridgeRows(bridge).map((row) => (
            <tr key={row.label} className="border-b border-line last:border-0">
              <th scope="row" className="py-1.5 pr-4 text-left font-normal text-ink">
                {row.label}
              </th>
              <td className={cx("py-1.5 text-right font-mono", row.negative ? "text-negative" : "text-ink")}>{row.value}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </Card>
  );
}

export const jumpTo = (anchor: string) => document.getElementById(anchor)?.scrollIntoView({ behavior: "smooth", block: "start" });
