// A product's detail on "Depósito": its links and pilot, cost, stock proposal, manual movement
// and last movements.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useRef, useState } from "react";
import { readAnswer, type Rows } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { listingStatus } from "@/domain/labels/listings";
import { coverageDaysReading, visitsReading } from "@/domain/labels/stock";
import { refreshQueues } from "@/domain/proposals/proposal-queries";
import { CostEntry } from "@/domain/sales/cost-entry";
import type { ResolvedRange } from "@/ui/charts/period";
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { SectionBoundary } from "@/ui/error-boundary";
import { Button } from "@/ui/widgets/button";
import { LoadErrorCard } from "@/ui/widgets/card";
import { Input, Select, Textarea } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Tone } from "@/ui/widgets/tone";
import { stockKeys } from "./keys";
import { ProposalCreatedAnswer, type LinkListing, type Product, type ProductCost } from "./records";
import { Hint, MarketplaceLink, useTotpEnabled } from "./stock-frame";
import { linkListingsQuery, movementsQuery } from "./stock-queries";
import { checkMovement, checkRationale, confirmedLinks, keyFor, MOVEMENT_KINDS, movementLine, proposalBlock, RATIONALE_ERROR } from "./stock-rules";

const SYNC_TONE: Record<string, Tone> = { in_sync: "positive", pending_push: "accent", needs_increase: "warning", blocked: "negative", failed: "negative", unknown: "neutral" };
const syncTone = (status: string | null): Tone => (status !== null && Object.hasOwn(SYNC_TONE, status) ? SYNC_TONE[status] : "neutral");

export const PILOT_NEEDS_2FA =
  "O piloto mexe no estoque dos anúncios do cliente sozinho: só dá para ligar numa sessão confirmada com verificação em duas etapas (2FA).";

interface DetailProps {
  accountId: string;
  product: Product;
  cost: ProductCost | undefined;
  range: ResolvedRange;
}

function LinksTable({ links: { rows: links, leftOut } }: { links: Rows<LinkListing> }) {
  if (links.length === 0) {
    return (
      <>
        <p className="text-body text-muted">Nenhum anúncio vinculado ainda.</p>
        <LeftOutNote count={leftOut} />
      </>
    );
  }
  return (
    <div className="overflow-x-auto" tabIndex={0}>
      <table className="w-full min-w-[760px] text-body" data-links-table="">
        <thead>
          <tr className="border-b border-line text-left text-label text-muted uppercase">
            {["Anúncio", "Estoque", "Vendas no período", "Cobertura", "Visitas", "Status", "Vínculo"].map((h) => (
              <th key={h} scope="col" className="px-2 py-1">
                {h}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {links.map((l) => {
            const coverage = coverageDaysReading(l.coverageDays);
            const visits = visitsReading(l.visits);
            const status = listingStatus(l.status);
            return (
              <tr key={l.linkId ?? l.itemId} className="border-b border-line last:border-b-0" data-link={l.itemId}>
                <td className="px-2 py-2">
                  {l.title === null ? (
                    <span className="flex flex-col">
                      <span className="font-mono text-caption text-ink">{l.itemId}</span>
                      <span className="text-caption text-muted">Anúncio ainda não sincronizado.</span>
                    </span>
                  ) : (
                    <span className="flex flex-col gap-1">
                      <ListingIdentityCell itemId={l.itemId} title={l.title} sellerSku={l.sellerSku} thumbnailUrl={l.thumbnailUrl} linkToListing />
                      {l.permalink && <MarketplaceLink url={l.permalink} itemId={l.itemId} />}
                    </span>
                  )}
                </td>
                <td className="px-2 py-2 font-mono">
                  {l.availableQuantity === null ? <Hint hint="Sem snapshot local deste anúncio.">indisponível</Hint> : formatCount(l.availableQuantity)}
                </td>
                <td className="px-2 py-2 font-mono">{l.unitsSold === null ? "—" : formatCount(l.unitsSold)}</td>
                <td className="px-2 py-2 font-mono">{typeof coverage === "number" ? `${formatCount(coverage)} d` : <Hint hint={coverage.hint ?? ""}>{coverage.label}</Hint>}</td>
                <td className="px-2 py-2 font-mono">{typeof visits === "number" ? formatCount(visits) : <Hint hint={visits.hint ?? ""}>{visits.label}</Hint>}</td>
                <td className="px-2 py-2">
                  <span className="flex flex-wrap gap-2">
                    <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
                    {l.fulfillment && <StatusBadge tone="accent">Full</StatusBadge>}
                  </span>
                </td>
                <td className="px-2 py-2">
                  <span className="flex flex-col gap-1">
                    <StatusBadge tone={syncTone(l.syncStatus)}>{l.syncStatus ?? "—"}</StatusBadge>
                    {l.linkStatus === "suggested" && <span className="text-caption text-muted">sugerido</span>}
                    {l.blockReason && <span className="text-caption text-negative">{l.blockReason}</span>}
                  </span>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <LeftOutNote count={leftOut} />
    </div>
  );
}

function PilotCheckbox({ accountId, product }: { accountId: string; product: Product }) {
  const client = useQueryClient();
  const totp = useTotpEnabled();
  const update = useMutation({
    mutationFn: (on: boolean) => panelApi.updateProduct(product.id, { autopilotEnabled: on }),
    meta: { errorSubject: "Piloto do produto" },
    onSettled: () => client.invalidateQueries({ queryKey: stockKeys.products(accountId) }),
  });
  // Switching off is always allowed; switching on needs the 2FA-confirmed session.
  const disabled = update.isPending || (!product.autopilotEnabled && !totp);
  return (
    <div className="flex flex-col gap-1">
      <label className="flex items-center gap-2 text-body text-ink">
        <input type="checkbox" checked={product.autopilotEnabled} disabled={disabled} onChange={(e) => update.mutate(e.target.checked)} />
        Piloto automático
      </label>
      {!product.autopilotEnabled && !totp && <p className="text-caption text-muted">{PILOT_NEEDS_2FA}</p>}
    </div>
  );
}

function CostSection({ accountId, cost, links }: { accountId: string; cost: ProductCost | undefined; links: LinkListing[] }) {
  const [open, setOpen] = useState(false);
  const first = confirmedLinks(links)[0];
  return (
    <section className="flex flex-col gap-2" data-cost-section="">
      <h3 className="text-label text-muted uppercase">Custo e margem</h3>
      {cost ? <p className="text-body text-ink">{`Custo unitário aprovado: ${formatMoney(cost.unitCost)}`}</p> : <StatusBadge tone="warning">sem custo</StatusBadge>}
      {/* The entry outlives the refreshed cost, so its "Custo salvo." is read beside it. */}
      {first && open ? (
        <CostEntry accountId={accountId} itemId={first.itemId} refreshKeys={[stockKeys.costs(accountId)]} onSaved={() => setOpen(false)} />
      ) : cost ? null : !first ? (
        <p className="text-body text-muted">Nenhum anúncio confirmado vinculado a este produto — confirme um vínculo em Vínculos antes de cadastrar custo.</p>
      ) : (
        <div>
          <Button size="sm" variant="secondary" onClick={() => setOpen(true)}>
            Cadastrar custo
          </Button>
        </div>
      )}
    </section>
  );
}

function ProposalSection({ product, links }: { product: Product; links: LinkListing[] }) {
  const client = useQueryClient();
  const [open, setOpen] = useState(false);
  const [rationale, setRationale] = useState("");
  const [problem, setProblem] = useState<string | null>(null);
  // Minted once per form and quantity, so a retry after a failure makes no second proposal.
  const key = useRef<{ quantity: number; key: string } | null>(null);
  const propose = useMutation({
    mutationFn: async (body: { quantity: number; rationale: string; idempotencyKey: string }) =>
      readAnswer(ProposalCreatedAnswer, await panelApi.replenishProposal(product.id, body)),
    meta: { errorHandledLocally: true },
    onSuccess: () => void refreshQueues(client),
  });
  const block = proposalBlock(links);
  // Without a readable on-hand quantity there is nothing to propose: no button.
  const quantity = product.quantityOnHand;
  const restart = () => {
    key.current = null;
    propose.reset();
    setRationale("");
    setProblem(null);
  };
  const created = propose.data;
  return (
    <section className="flex flex-col gap-2" data-proposal-section="">
      <h3 className="text-label text-muted uppercase">Estoque no Mercado Livre</h3>
      {block ? (
        <p className="text-body text-muted">{block}</p>
      ) : propose.isSuccess ? (
        <div role="status" className="flex flex-col gap-1" data-proposal-created="">
          <p className="text-body font-semibold text-positive">Proposta criada</p>
          <p className="font-mono text-caption text-ink">{created?.id ?? "—"}</p>
          {created?.nextStep && <p className="text-body text-ink">{created.nextStep}</p>}
          <div>
            <Button size="sm" variant="secondary" onClick={restart}>
              Criar outra proposta
            </Button>
          </div>
        </div>
      ) : quantity === null ? null : !open ? (
        <div>
          <Button size="sm" onClick={() => setOpen(true)}>
            Propor estoque no Mercado Livre
          </Button>
        </div>
      ) : (
        <form
          className="flex flex-col gap-2"
          onSubmit={(e) => {
            e.preventDefault();
            const why = checkRationale(rationale);
            if (why === null) {
              setProblem(RATIONALE_ERROR);
              return;
            }
            setProblem(null);
            key.current = keyFor(key.current, product.id, quantity, Date.now);
            propose.mutate({ quantity, rationale: why, idempotencyKey: key.current.key });
          }}
        >
          <p className="text-body text-ink">{`Propor ${formatCount(quantity)} unidades no Mercado Livre, para todos os anúncios confirmados vinculados a este produto.`}</p>
          <label className="flex flex-col gap-1 text-caption text-muted">
            Por que essa mudança?
            <Textarea value={rationale} onChange={(e) => setRationale(e.target.value)} rows={3} />
          </label>
          {problem && (
            <p role="alert" className="text-caption text-negative">
              {problem}
            </p>
          )}
          {propose.isError && (
            <p role="alert" className="text-caption text-negative" data-proposal-error="">
              {`Propor estoque no Mercado Livre: ${toApiError(propose.error).message}`}
            </p>
          )}
          <div>
            <Button type="submit" size="sm" disabled={propose.isPending}>
              {propose.isPending ? "Enviando…" : "Enviar proposta"}
            </Button>
          </div>
        </form>
      )}
    </section>
  );
}

function MovementForm({ accountId, product }: { accountId: string; product: Product }) {
  const client = useQueryClient();
  const [kind, setKind] = useState<string>("recount");
  const [delta, setDelta] = useState("");
  const [reason, setReason] = useState("");
  const record = useMutation({
    mutationFn: (body: { kind: string; delta: number; reason: string }) => panelApi.createMovement(product.id, body),
    meta: { errorSubject: "Ajuste manual de estoque" },
    onSuccess: async () => {
      setDelta("");
      setReason("");
      await Promise.all([
        client.invalidateQueries({ queryKey: stockKeys.products(accountId) }),
        client.invalidateQueries({ queryKey: stockKeys.movements(product.id) }),
      ]);
    },
  });
  const checked = checkMovement(delta, reason);
  return (
    <form
      className="flex flex-wrap items-end gap-2"
      data-movement-form=""
      onSubmit={(e) => {
        e.preventDefault();
        if (checked) record.mutate({ kind, ...checked });
      }}
    >
      <h3 className="w-full text-label text-muted uppercase">Ajuste manual</h3>
      <label className="flex flex-col gap-1 text-caption text-muted">
        Tipo
        <Select value={kind} onChange={(e) => setKind(e.target.value)}>
          {MOVEMENT_KINDS.map((k) => (
            <option key={k.value} value={k.value}>
              {k.label}
            </option>
          ))}
        </Select>
      </label>
      <label className="flex flex-col gap-1 text-caption text-muted">
        Quantidade (+/-)
        <Input type="number" step={1} value={delta} onChange={(e) => setDelta(e.target.value)} className="w-28" />
      </label>
      <label className="flex flex-col gap-1 text-caption text-muted">
        Motivo
        <Input value={reason} placeholder="Obrigatório, mín. 3 caracteres" onChange={(e) => setReason(e.target.value)} className="w-64" />
      </label>
      <Button type="submit" size="sm" disabled={checked === null || record.isPending}>
        {record.isPending ? "Registrando…" : "Registrar"}
      </Button>
    </form>
  );
}

function Movements({ productId }: { productId: string }) {
  const movements = useQuery(movementsQuery(productId));
  return (
    <section className="flex flex-col gap-2" data-movements="">
      <h3 className="text-label text-muted uppercase">Últimos movimentos</h3>
      <QueryState query={movements} loadingLabel="Carregando movimentos…" emptyTitle="Nenhum movimento registrado ainda." isEmpty={(d) => d.rows.length === 0}>
        {({ rows: list }) => (
          <ul className="flex flex-col gap-1">
            {list.map((m) => {
              const line = movementLine(m);
              return (
                <li key={m.id} className="font-mono text-caption text-ink">
                  {line.main}
                  {line.oversold && <span className="text-negative">{line.oversold}</span>}
                  {line.reason}
                </li>
              );
            })}
          </ul>
        )}
      </QueryState>
      <LeftOutNote count={movements.data?.leftOut ?? 0} />
    </section>
  );
}

export function ProductDetail({ accountId, product, cost, range }: DetailProps) {
  const links = useQuery(linkListingsQuery(product.id, range));
  return (
    <div className="flex flex-col gap-5" data-product-detail={product.id}>
      <section className="flex flex-col gap-2">
        <div className="flex flex-wrap items-center justify-between gap-3">
          <h3 className="text-label text-muted uppercase">Vínculos</h3>
          <PilotCheckbox accountId={accountId} product={product} />
        </div>
        {links.isPending ? (
          <p className="text-caption text-muted">Carregando vínculos…</p>
        ) : links.isError ? (
          <LoadErrorCard error={links.error} bare />
        ) : (
          <SectionBoundary>
            <LinksTable links={links.data} />
          </SectionBoundary>
        )}
      </section>
      {links.data && <CostSection accountId={accountId} cost={cost} links={links.data.rows} />}
      {links.data && <ProposalSection product={product} links={links.data.rows} />}
      <MovementForm accountId={accountId} product={product} />
      <Movements productId={product.id} />
    </div>
  );
}
