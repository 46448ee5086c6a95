// "WhatsApp": the user's own pairing with the read-only assistant, and an invite for the owner of
// one client account. A generated code lives only in the card that asked for it: it is shown once
// and never read back.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import type { Rows } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { useSelectedAccount } from "@/core/selected-account";
import { pickerOptionText } from "@/domain/accounts/vocabulary";
import { canRevokePairing, pairingDateText, pairingStatus, phoneHintText } from "@/domain/labels/whatsapp";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";
import { Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { whatsappKeys } from "./keys";
import type { PairingCode, PairingRow } from "./whatsapp-answers";
import { accountPairingsQuery, generateOwnCode, generateOwnerCode, whatsappPairingsQuery } from "./whatsapp-queries";
import { inviteAccountId } from "./whatsapp-rules";

// A list with no row to draw is empty; the rows left out are said under it all the same.
const isEmptyList = (list: Rows<PairingRow>) => list.rows.length === 0;

const EXAMPLES = ["vendas hoje conta <nome>", "roas 30d conta <nome>", "estoque crítico conta <nome>", "resumo conta <nome>"];

interface CodeCardProps {
  title: string;
  description: string;
  buttonLabel: string;
  generate: () => Promise<PairingCode>;
  // The list the new code shows in as pending, refreshed even when the answer was unreadable.
  listKey: readonly unknown[];
}

function CodeCard({ title, description, buttonLabel, generate, listKey }: CodeCardProps) {
  const queryClient = useQueryClient();
  const [code, setCode] = useState<PairingCode | null>(null);
  const mutation = useMutation({
    mutationFn: async () => {
      try {
        return await generate();
      } finally {
        await queryClient.invalidateQueries({ queryKey: listKey });
      }
    },
    onSuccess: setCode,
  });
  return (
    <Card kind="grade" data-code-card="">
      <h3 className="text-heading text-ink">{title}</h3>
      <p className="mt-1 text-body text-muted">{description}</p>
      {code ? (
        <div className="mt-3 space-y-2">
          <div className="flex items-center gap-3">
            <StatusBadge tone="accent">Código gerado</StatusBadge>
            <Button variant="secondary" size="sm" onClick={() => setCode(null)}>
              Gerar outro
            </Button>
          </div>
          <p data-pairing-code="" className="font-mono text-display tracking-widest text-ink">
            {code.code}
          </p>
          <p className="text-body text-ink">
            {`Envie esse código pelo WhatsApp oficial do Quorvane para concluir o pareamento. Válido até ${formatDateTime(code.expiresAt)}.`}
          </p>
        </div>
      ) : (
        <Button className="mt-3" disabled={mutation.isPending} onClick={() => mutation.mutate()}>
          {mutation.isPending ? "Gerando…" : buttonLabel}
        </Button>
      )}
    </Card>
  );
}

interface PairingTableProps {
  rows: PairingRow[];
  withUser: boolean;
  label: string;
  revoke: (id: string) => Promise<unknown>;
  listKey: readonly unknown[];
}

function PairingTable({ rows, withUser, label, revoke, listKey }: PairingTableProps) {
  const queryClient = useQueryClient();
  const mutation = useMutation({ mutationFn: revoke, onSettled: () => queryClient.invalidateQueries({ queryKey: listKey }) });
  return (
    <table aria-label={label} className="w-full text-left text-body">
      <thead className="text-caption text-muted">
        <tr>
          <th className="py-2">Status</th>
          {withUser && <th className="py-2">Usuário</th>}
          <th className="py-2">Telefone</th>
          <th className="py-2">Data</th>
          <th className="py-2">Ação</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((row) => {
          const status = pairingStatus(row.status);
          return (
            <tr key={row.id} data-pairing={row.id} className="border-t border-line">
              <td className="py-2">{row.status === "" ? "—" : <StatusBadge tone={status.tone}>{status.label}</StatusBadge>}</td>
              {withUser && <td className="py-2">{row.displayName ?? "—"}</td>}
              <td className="py-2 font-mono">{phoneHintText(row)}</td>
              <td className="py-2 font-mono">{pairingDateText(row)}</td>
              <td className="py-2">
                {canRevokePairing(row) && (
                  <Button variant="secondary" size="sm" disabled={mutation.isPending} onClick={() => mutation.mutate(row.id)}>
                    Revogar
                  </Button>
                )}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

function OwnPairing() {
  const pairings = useQuery(whatsappPairingsQuery());
  return (
    <section aria-labelledby="whatsapp-own" className="flex flex-col gap-4" data-own-pairing="">
      <h2 id="whatsapp-own" className="text-heading text-ink">
        Assistente pessoal pelo WhatsApp
      </h2>
      <p className="max-w-[70ch] text-body text-ink">
        Vincule seu número para perguntar direto pelo WhatsApp, por exemplo com os comandos abaixo. Perguntas livres são respondidas por um assistente de
        IA. Tudo é somente leitura: nenhuma ação é executada a partir do WhatsApp.
      </p>
      <ul aria-label="Comandos de exemplo" className="space-y-1 font-mono text-caption text-ink">
        {EXAMPLES.map((example) => (
          <li key={example}>{example}</li>
        ))}
      </ul>
      <CodeCard
        title="Gerar código de pareamento"
        description="O código vincula este WhatsApp a você. Ele aparece só uma vez, logo depois de gerado, e não pode ser lido de novo; um código novo substitui qualquer código pendente."
        buttonLabel="Gerar código de pareamento"
        generate={generateOwnCode}
        listKey={whatsappKeys.pairings()}
      />
      <QueryState
        query={pairings}
        loadingLabel="Carregando pareamentos…"
        emptyTitle="Nenhum pareamento ainda"
        emptyDescription="Gere um código acima e envie pelo WhatsApp oficial do Quorvane para vincular seu número."
        isEmpty={isEmptyList}
      >
        {(list) => (
          <PairingTable rows={list.rows} withUser label="Seus pareamentos" revoke={(id) => panelApi.revokeWhatsappPairing(id)} listKey={whatsappKeys.pairings()} />
        )}
      </QueryState>
      <LeftOutNote count={pairings.data?.leftOut ?? 0} />
    </section>
  );
}

function OwnerInvite({ accountId }: { accountId: string }) {
  const pairings = useQuery(accountPairingsQuery(accountId));
  return (
    <div className="flex flex-col gap-4" data-owner-invite={accountId}>
      <CodeCard
        title="Convidar dono da conta"
        description="O código vincula o WhatsApp do dono desta conta a ela. Ele aparece só uma vez, logo depois de gerado, e não pode ser lido de novo; um código novo substitui qualquer código pendente desta conta."
        buttonLabel="Convidar dono da conta"
        generate={() => generateOwnerCode(accountId)}
        listKey={whatsappKeys.accountPairings(accountId)}
      />
      <QueryState
        query={pairings}
        loadingLabel="Carregando pareamentos desta conta…"
        emptyTitle="Nenhum pareamento ainda para esta conta"
        emptyDescription="Gere um código acima e envie pelo WhatsApp oficial do Quorvane para vincular o número do dono desta conta."
        isEmpty={isEmptyList}
      >
        {(list) => (
          <PairingTable
            rows={list.rows}
            withUser={false}
            label="Pareamentos do dono da conta"
            revoke={(id) => panelApi.revokeAccountWhatsappPairing(id)}
            listKey={whatsappKeys.accountPairings(accountId)}
          />
        )}
      </QueryState>
      <LeftOutNote count={pairings.data?.leftOut ?? 0} />
    </div>
  );
}

function OwnerSection() {
  const { accounts, isLoading, isError, error, selectedAccountId } = useSelectedAccount();
  const [chosen, setChosen] = useState<string | null>(null);
  const selectId = useId();
  const accountId = inviteAccountId(
    accounts.map((a) => a.id),
    chosen,
    selectedAccountId,
  );
  return (
    <section aria-labelledby="whatsapp-owner" className="flex flex-col gap-4 border-t border-line pt-5">
      <h2 id="whatsapp-owner" className="text-heading text-ink">
        Convidar dono de conta
      </h2>
      <p className="max-w-[70ch] text-body text-muted">
        Conceda ao dono de uma conta específica um acesso próprio pelo WhatsApp — ele só pode perguntar sobre ESSA conta selecionada (nunca a carteira
        inteira do consultor), somente leitura: nenhuma ação é executada a partir do WhatsApp.
      </p>
      {isLoading ? (
        <LoadingCard label="Carregando contas…" />
      ) : isError ? (
        <LoadErrorCard error={error} />
      ) : accountId === null ? (
        <EmptyState title="Nenhuma conta conectada ainda" description="Conecte uma conta do Mercado Livre para convidar o dono dela pelo WhatsApp." />
      ) : (
        <>
          <div className="flex items-center gap-2">
            <label htmlFor={selectId} className="font-mono text-label text-muted uppercase">
              Conta do dono
            </label>
            <Select id={selectId} value={accountId} onChange={(event) => setChosen(event.target.value)}>
              {accounts.map((a) => (
                <option key={a.id} value={a.id}>
                  {pickerOptionText(a)}
                </option>
              ))}
            </Select>
          </div>
          {/* Rebuilt per account, so one account's code never shows under another. */}
          <OwnerInvite key={accountId} accountId={accountId} />
        </>
      )}
    </section>
  );
}

export function WhatsappScreen() {
  return (
    <div className="flex flex-col gap-6" data-screen="whatsapp">
      <PageHeader title="WhatsApp" description="Assistente pessoal do Quorvane pelo WhatsApp — pareamento e comandos disponíveis." helpTopic="whatsapp" />
      <OwnPairing />
      <OwnerSection />
    </div>
  );
}
