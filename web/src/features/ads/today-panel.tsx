// "Hoje até agora": the open day as the intraday capture has read it so far, never as zero when
// nothing was read.
import { useQuery } from "@tanstack/react-query";
import { Link } from "react-router";
import { formatMoney, formatPercent, formatRatio } from "@/ui/format/numbers";
import { Card, CardLabel, CardMetric, LoadErrorCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonLine } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { capturedToday, captureSentence, lastWindowLines, todayName, topCampaigns } from "./analyses-rules";
import { adsTodayQuery } from "./ads-queries";
import type { TodayAnswer } from "./ads-types";
import { campaignPath } from "./paths";

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <CardLabel>{label}</CardLabel>
      <CardMetric scope="secondary" value={value} />
    </div>
  );
}

function Captured({ today }: { today: TodayAnswer }) {
  const latest = today.latest ?? {};
  const window = today.lastWindow ? lastWindowLines(today.lastWindow) : null;
  const top = topCampaigns(today.campaigns.rows);
  return (
    <>
      <p className="text-body text-ink">{captureSentence(today)}</p>
      <p className="text-caption text-muted">O parcial de um dia aberto não é comparável com dias fechados.</p>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <Figure label="Investimento" value={formatMoney(latest.investment)} />
        <Figure label="Receita atribuída" value={formatMoney(latest.attributedRevenue)} />
        <Figure label="ROAS" value={formatRatio(latest.roas)} />
        <Figure label="ACOS" value={formatPercent(latest.acosPercent)} />
      </div>
      {window && (
        <div data-last-window="" className="space-y-1">
          <h3 className="text-label text-muted uppercase">Última janela medida</h3>
          <p className="font-mono text-caption text-ink">{window.text}</p>
          {window.warnings.map((warning) => (
            <p key={warning} className="text-caption text-warning">
              {warning}
            </p>
          ))}
        </div>
      )}
      {top.length > 0 && (
        <div data-today-top="" className="space-y-1">
          <h3 className="text-label text-muted uppercase">Campanhas com mais investimento hoje</h3>
          <ol className="space-y-1">
            {top.map((c) => (
              <li key={c.campaignId} className="flex flex-wrap items-baseline gap-3 text-body">
                <Link to={campaignPath(c.campaignId)} className="text-ink hover:text-accent-ink">
                  {todayName(c)}
                </Link>
                <span className="font-mono text-caption text-ink">{formatMoney(c.investment)}</span>
                <span className="font-mono text-caption text-muted">{`ROAS ${formatRatio(c.roas)}`}</span>
              </li>
            ))}
          </ol>
        </div>
      )}
      <LeftOutNote count={today.campaigns.leftOut} />
    </>
  );
}

export function TodayPanel({ accountId }: { accountId: string }) {
  const query = useQuery(adsTodayQuery(accountId));
  if (query.isPending) {
    return (
      <Card kind="grade" className="space-y-2" data-today-panel="loading">
        {Array.from({ length: 4 }, (_, i) => (
          <SkeletonLine key={i} width={i === 3 ? "60%" : "100%"} />
        ))}
      </Card>
    );
  }
  if (query.error) return <LoadErrorCard error={query.error} />;
  const today = query.data;
  const captured = capturedToday(today);
  const note = today.dataQuality?.note;
  return (
    <Card kind="grade" className="space-y-3" data-today-panel={captured ? "captured" : "none"}>
      <div className="flex flex-wrap items-center gap-3">
        <h2 className="text-heading text-ink">{`Hoje até agora (${today.date ?? "—"})`}</h2>
        {captured ? <StatusBadge tone="accent">Parcial · dia aberto</StatusBadge> : <StatusBadge tone="warning">Sem leitura hoje</StatusBadge>}
      </div>
      {captured ? (
        <Captured today={today} />
      ) : (
        <p className="text-body text-ink">
          A captura intradiária ainda não leu esta conta hoje — isso não é investimento zero. O número fechado do dia vem da sincronização diária.
        </p>
      )}
      {note?.trim() && <p className="text-caption text-muted">{note}</p>}
    </Card>
  );
}
