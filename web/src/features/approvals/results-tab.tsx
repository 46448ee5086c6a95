// "Resultado das mudanças": executed changes measured a week later, before and after, never as a
// claim of cause. From here a card is marked as seen, and undoable changes are undone in a batch
// confirmed with the current password.
import { useMutation, useQueryClient, type UseQueryResult } from "@tanstack/react-query";
import { ArrowDown, ArrowRight, ArrowUp } from "lucide-react";
import { useState } from "react";
import { Link } from "react-router";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import { kindShortLabel, STOCK_MODES } from "@/domain/proposals/proposal-language";
import { DialogStep } from "@/domain/proposals/proposal-dialog";
import { LOCAL } from "@/domain/proposals/proposal-queries";
import { ListingThumbnail } from "@/ui/widgets/listing-title";
import { QueryStatePlaceholder } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState } from "@/ui/widgets/card";
import { SkeletonCardStack } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  UNDO_WARNING,
  undoConfirmButton,
  undoDescription,
  undoOutcome,
  undoPublicationNote,
  undoRule,
  undoSelectionText,
  undoToast,
  withoutSignalToggle,
} from "./approvals-rules";
import type { OutcomeVerification } from "./approvals-queries";
import { BulkDialog, DialogFailure, OutcomeRow, PasswordField } from "./dialog-parts";
import { approvalKeys } from "./keys";

const itemName = (v: OutcomeVerification) => v.itemTitle ?? v.itemId;

function Tile({ label, before, after }: { label: string; before: number | null; after: number | null }) {
  if (before === null || after === null) {
    return (
      <div className="rounded-sm border border-line p-2" data-tile={label}>
        <p className="text-caption text-muted">{label}</p>
        <p className="text-body text-muted italic">Não medido</p>
      </div>
    );
  }
  const Arrow = after > before ? ArrowUp : after < before ? ArrowDown : ArrowRight;
  const tone = after > before ? "text-positive" : after < before ? "text-negative" : "text-muted";
  const trend = after > before ? "subiu" : after < before ? "caiu" : "igual";
  return (
    <div className="rounded-sm border border-line p-2" data-tile={label}>
      <p className="text-caption text-muted">{label}</p>
      <p className="flex items-center gap-1 font-mono text-body text-ink">
        {before}
        <Arrow aria-label={trend} className={`size-4 ${tone}`} />
        {after}
      </p>
    </div>
  );
}

interface CardProps {
  verification: OutcomeVerification;
  selected: boolean;
  onSelect: (id: string) => void;
  onUndo: (verification: OutcomeVerification) => void;
  onEngage: (verification: OutcomeVerification) => void;
}

function VerificationCard({ verification: v, selected, onSelect, onUndo, onEngage }: CardProps) {
  const client = useQueryClient();
  const [seen, setSeen] = useState(v.status === "acknowledged");
  const [failure, setFailure] = useState<string | null>(null);
  const rule = undoRule(v.operationType);
  const acknowledge = useMutation({
    mutationFn: () => panelApi.acknowledgeOutcomeVerification(v.id, v.accountId),
    meta: LOCAL,
    onMutate: () => {
      setFailure(null);
      onEngage(v);
    },
    onSuccess: () => {
      setSeen(true);
      toast.success("Verificação marcada como vista.");
    },
    onError: (error) => {
      const text = toApiError(error).message;
      setFailure(text);
      toast.error("Não foi possível marcar como vista.", text);
    },
    onSettled: () => void client.invalidateQueries({ queryKey: approvalKeys.verifications() }),
  });
  const acknowledged = seen || v.status === "acknowledged";
  const mode = v.stockMode && Object.hasOwn(STOCK_MODES, v.stockMode) ? STOCK_MODES[v.stockMode] : v.stockMode;

  return (
    <Card as="article" kind="grade" density="compact" aria-label={v.description.title || itemName(v)} data-verification={v.id} className="space-y-2">
      <div className="flex items-start gap-3">
        {rule.kind !== "none" && (
          <input type="checkbox" className="mt-1" checked={selected} onChange={() => onSelect(v.id)} aria-label={`Selecionar para desfazer — ${itemName(v)}`} />
        )}
        <ListingThumbnail url={v.itemThumbnailUrl} alt={itemName(v)} />
        <div className="min-w-0 flex-1 space-y-1">
          <h3 className="text-body font-semibold text-ink">{v.description.title}</h3>
          <p className="text-caption text-muted">{`${v.accountName} · ${itemName(v)}`}</p>
          <div className="flex flex-wrap items-center gap-2">
            <span className="text-caption text-ink">{kindShortLabel(v.operationType)}</span>
            {mode && <StatusBadge tone="neutral">{`Tipo de estoque: ${mode}`}</StatusBadge>}
            {acknowledged && <StatusBadge tone="neutral">Vista</StatusBadge>}
          </div>
        </div>
      </div>
      <div className="grid grid-cols-2 gap-2">
        <Tile label="Visitas" before={v.visitsBefore} after={v.visitsAfter} />
        <Tile label="Vendas" before={v.salesUnitsBefore} after={v.salesUnitsAfter} />
      </div>
      {v.description.message && <p className="text-body text-ink">{v.description.message}</p>}
      {rule.kind === "none" && <p className="text-caption text-muted" data-no-undo="">{`Sem desfazer: ${rule.reason}`}</p>}
      {failure && (
        <p role="alert" className="rounded-sm border border-negative p-2 text-body text-negative">
          {failure}
        </p>
      )}
      {(rule.kind !== "none" || !acknowledged) && (
        <div className="flex flex-wrap gap-2">
          {rule.kind !== "none" && (
            <Button size="sm" variant="secondary" onClick={() => onUndo(v)}>
              {rule.label}
            </Button>
          )}
          {!acknowledged && (
            <Button size="sm" variant="ghost" disabled={acknowledge.isPending} onClick={() => acknowledge.mutate()}>
              {acknowledge.isPending ? "Marcando…" : "Marcar como vista"}
            </Button>
          )}
        </div>
      )}
    </Card>
  );
}

function SimpleCard({ verification: v, onUndo }: { verification: OutcomeVerification; onUndo: (v: OutcomeVerification) => void }) {
  const rule = undoRule(v.operationType);
  return (
    <Card as="article" kind="grade" density="compact" data-verification-flat={v.id} className="space-y-1">
      <h3 className="text-body font-semibold text-ink">{v.description.title}</h3>
      {v.description.message && <p className="text-body text-muted">{v.description.message}</p>}
      {rule.kind !== "none" && (
        <Button size="sm" variant="secondary" onClick={() => onUndo(v)}>
          {rule.label}
        </Button>
      )}
    </Card>
  );
}

export interface ResultsSectionProps {
  query: UseQueryResult<OutcomeVerification[]>;
  // When another screen shows only the first few.
  displayLimit?: number;
}

export function ResultsSection({ query, displayLimit }: ResultsSectionProps) {
  const client = useQueryClient();
  const [engaged, setEngaged] = useState<ReadonlyMap<string, OutcomeVerification>>(() => new Map());
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  const [undoing, setUndoing] = useState<OutcomeVerification[] | null>(null);
  const [showFlat, setShowFlat] = useState(false);

  const fetched = query.data ?? [];
  const ids = new Set(fetched.map((v) => v.id));
  const all = [...fetched, ...[...engaged.values()].filter((v) => !ids.has(v.id))];
  const withSignal = all.filter((v) => v.hasMeasurableSignal);
  const flat = all.filter((v) => !v.hasMeasurableSignal);
  const engage = (v: OutcomeVerification) => setEngaged((current) => new Map(current).set(v.id, v));
  const toggle = (id: string) =>
    setSelected((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  const chosen = withSignal.filter((v) => selected.has(v.id) && undoRule(v.operationType).kind !== "none");
  const shown = displayLimit !== undefined ? withSignal.slice(0, displayLimit) : withSignal;
  const hidden = withSignal.length - shown.length;

  if (!query.isPending && !query.error && withSignal.length === 0 && flat.length === 0) return null;

  const openUndo = (list: OutcomeVerification[]) => {
    list.forEach(engage);
    setUndoing(list);
  };

  return (
    <section className="space-y-3" data-results="">
      <div>
        <h2 className="text-heading text-ink">Resultado das mudanças</h2>
        <p className="text-body text-muted">Propostas executadas há 7 dias, com antes/depois medido — visitas e vendas, nunca uma afirmação de causa.</p>
      </div>
      {query.isPending ? (
        <SkeletonCardStack cards={2} />
      ) : query.error ? (
        <QueryStatePlaceholder state="error" error={query.error} emptyTitle="" />
      ) : (
        <>
          {chosen.length > 0 && (
            <Card kind="grade" density="compact" data-undo-bar="" className="flex flex-wrap items-center justify-between gap-3">
              <span role="status" className="text-body text-ink">
                {undoSelectionText(chosen.length)}
              </span>
              <div className="flex gap-3">
                <Button size="sm" variant="ghost" onClick={() => setSelected(new Set())}>
                  Limpar seleção
                </Button>
                <Button size="sm" onClick={() => openUndo(chosen)}>{`Desfazer selecionadas (${chosen.length})`}</Button>
              </div>
            </Card>
          )}
          {withSignal.length === 0 ? (
            <EmptyState
              title="Nenhuma com variação perceptível ainda"
              description="Há verificações prontas, mas nenhuma mudou de forma perceptível nos 7 dias — ver abaixo."
            />
          ) : (
            <div className="grid gap-3 lg:grid-cols-2">
              {shown.map((v) => (
                <VerificationCard key={v.id} verification={v} selected={selected.has(v.id)} onSelect={toggle} onUndo={(one) => openUndo([one])} onEngage={engage} />
              ))}
            </div>
          )}
          {hidden > 0 && (
            <Link to="/propostas" className="text-body text-accent-ink hover:underline">{`ver as outras ${hidden} →`}</Link>
          )}
          {flat.length > 0 && (
            <div className="space-y-2">
              <Button size="sm" variant="unselected" aria-expanded={showFlat} onClick={() => setShowFlat((on) => !on)}>
                {showFlat ? "Ocultar" : withoutSignalToggle(flat.length)}
              </Button>
              {showFlat && (
                <div className="grid gap-2 lg:grid-cols-2">
                  {flat.map((v) => (
                    <SimpleCard key={v.id} verification={v} onUndo={(one) => openUndo([one])} />
                  ))}
                </div>
              )}
            </div>
          )}
        </>
      )}
      <UndoDialog
        verifications={undoing ?? []}
        open={undoing !== null}
        onClose={() => {
          setUndoing(null);
          setSelected(new Set());
          void client.invalidateQueries({ queryKey: approvalKeys.verifications() });
        }}
      />
    </section>
  );
}

// ---- Undo ---------------------------------------------------------------------------------------

function UndoDialog({ verifications, open, onClose }: { verifications: OutcomeVerification[]; open: boolean; onClose: () => void }) {
  return (
    <BulkDialog open={open} onClose={onClose} name="undo" title="Desfazer em lote" description={undoDescription(verifications.length)}>
      {(onRunning) => <UndoSteps verifications={verifications} onClose={onClose} onRunning={onRunning} />}
    </BulkDialog>
  );
}

interface UndoResult {
  proposalId: string;
  outcome: string;
  detail: string;
}

function readUndoResults(answer: unknown): UndoResult[] {
  const list = typeof answer === "object" && answer !== null ? (answer as { results?: unknown }).results : undefined;
  if (!Array.isArray(list)) return [];
  return list
    .filter((r): r is Record<string, unknown> => typeof r === "object" && r !== null)
    .map((r) => ({ proposalId: String(r.proposalId ?? ""), outcome: typeof r.outcome === "string" ? r.outcome : "error", detail: typeof r.detail === "string" ? r.detail : "" }));
}

function UndoSteps({ verifications, onClose, onRunning }: { verifications: OutcomeVerification[]; onClose: () => void; onRunning: (running: boolean) => void }) {
  const client = useQueryClient();
  const [password, setPassword] = useState("");
  const [failure, setFailure] = useState<string | null>(null);
  const [results, setResults] = useState<UndoResult[] | null>(null);
  const n = verifications.length;
  const publications = verifications.filter((v) => undoRule(v.operationType).kind === "pause").length;
  const note = undoPublicationNote(publications);
  const undo = useMutation({
    mutationFn: () => panelApi.undoProposals(verifications.map((v) => v.proposalId), password),
    meta: LOCAL,
    onMutate: () => {
      setFailure(null);
      onRunning(true);
    },
    onSettled: () => onRunning(false),
    onSuccess: (answer) => {
      void client.invalidateQueries({ queryKey: approvalKeys.verifications() });
      const list = readUndoResults(answer);
      const summary = undoToast(list.map((r) => r.outcome));
      if (summary.tone === "error") toast.error(summary.message, summary.detail);
      else toast.success(summary.message);
      setPassword("");
      setResults(list);
    },
    // The password stays, to try again.
    onError: (error) => {
      const text = toApiError(error).message;
      setFailure(text);
      toast.error("Não foi possível desfazer as propostas selecionadas.", text);
    },
  });
  const byProposal = new Map(verifications.map((v) => [v.proposalId, v]));

  if (results) {
    return (
      <DialogStep step="result" actions={<Button onClick={onClose}>Fechar</Button>}>
        <ul className="divide-y divide-line">
          {results.map((r, i) => {
            const v = byProposal.get(r.proposalId);
            const outcome = undoOutcome(r.outcome);
            return (
              <OutcomeRow key={`${r.proposalId}-${i}`} name={v ? itemName(v) : r.proposalId} detail={r.detail} {...outcome} data={{ "data-undo-result": r.proposalId }} />
            );
          })}
        </ul>
      </DialogStep>
    );
  }

  return (
    <form
      className="flex min-h-0 flex-col"
      onSubmit={(event) => {
        event.preventDefault();
        if (password !== "" && !undo.isPending && n > 0) undo.mutate();
      }}
    >
      <DialogStep
        step="confirm"
        actions={
          <>
            <Button variant="ghost" disabled={undo.isPending} onClick={onClose}>
              Cancelar
            </Button>
            <Button type="submit" disabled={password === "" || undo.isPending || n === 0}>
              {undo.isPending ? "Desfazendo…" : undoConfirmButton(n)}
            </Button>
          </>
        }
      >
        <p className="text-body text-warning">
          {UNDO_WARNING}
          {note ? ` ${note}` : ""}
        </p>
        <ul className="divide-y divide-line">
          {verifications.map((v) => {
            const rule = undoRule(v.operationType);
            return (
              <li key={v.id} data-undo-item={v.proposalId} className="flex items-start justify-between gap-3 py-2">
                <div className="min-w-0">
                  <p className="text-body text-ink">{itemName(v)}</p>
                  <p className="text-caption text-muted">{kindShortLabel(v.operationType)}</p>
                </div>
                <StatusBadge tone={rule.kind === "none" ? "warning" : "neutral"}>{rule.kind === "none" ? "Sem desfazer" : rule.label}</StatusBadge>
              </li>
            );
          })}
        </ul>
        <PasswordField value={password} onChange={setPassword} />
        <DialogFailure text={failure} />
      </DialogStep>
    </form>
  );
}
