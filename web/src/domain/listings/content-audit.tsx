// The content audit: the request and the result view. Each audit is a new request, so it runs as a
// write and nothing is cached; a failure also raises the standard toast.
import { useMutation } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { formatCount } from "@/ui/format/numbers";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { TONE_TEXT } from "@/ui/widgets/tone";
import {
  NO_FINDINGS,
  PARTIAL_SCORE_SENTENCE,
  attributesText,
  descriptionText,
  readContentAudit,
  severityLabel,
  sortFindings,
  titleText,
  type ContentAuditResult,
} from "./content-audit-result";

export * from "./content-audit-result";

// `mutate(itemId)` audits that listing; `data` holds the last result.
export function useContentAudit(accountId: string) {
  return useMutation({
    mutationFn: async (itemId: string) => readContentAudit(await panelApi.auditListingContent(accountId, itemId)),
  });
}

function Fact({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <dt className="text-caption text-muted">{label}</dt>
      <dd className="text-body text-ink">{value}</dd>
    </div>
  );
}

export function ContentAuditResultView({ result }: { result: ContentAuditResult }) {
  const findings = sortFindings(result.findings);
  return (
    <div className="space-y-3" data-content-audit={result.itemId}>
      <div className="flex flex-wrap items-baseline gap-2">
        <span className="text-numeric-lg text-ink" data-audit-score>
          {formatCount(result.score)}
        </span>
        <span className="text-caption text-muted">de 100 · {result.itemId}</span>
        {result.scoreCoverage === "partial" && <StatusBadge tone="warning">Score subestimado</StatusBadge>}
      </div>
      {result.scoreCoverage === "partial" && <p className="text-caption text-warning">{PARTIAL_SCORE_SENTENCE}</p>}
      <dl className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <Fact label="Atributos preenchidos" value={attributesText(result.filledAttributes, result.attributes)} />
        <Fact label="Imagens" value={formatCount(result.pictures)} />
        <Fact label="Título" value={titleText(result.title)} />
        <Fact label="Descrição" value={descriptionText(result.description)} />
      </dl>
      {result.subStatus.length > 0 && <p className={`text-body ${TONE_TEXT.negative}`}>Substatus na MELI: {result.subStatus.join(", ")}</p>}
      {findings.length === 0 ? (
        <p className="text-body text-ink">{NO_FINDINGS}</p>
      ) : (
        <ul className="space-y-2" aria-label="Achados da auditoria">
          {findings.map((finding, i) => {
            const severity = severityLabel(finding.severity);
            return (
              <li key={`${finding.key}-${i}`} className="flex flex-wrap items-baseline gap-2" data-finding={finding.key}>
                <StatusBadge tone={severity.tone}>{severity.label}</StatusBadge>
                <span className="text-body text-ink">{finding.message}</span>
                <span className="font-mono text-caption text-muted">{finding.key}</span>
              </li>
            );
          })}
        </ul>
      )}
      {result.limitation && <p className="text-caption text-muted">{result.limitation}</p>}
    </div>
  );
}
