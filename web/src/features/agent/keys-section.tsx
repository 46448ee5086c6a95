// Issuing, listing and revoking the two kinds of keys. An issued key lives only in the state of the
// card that asked for it: shown once, kept while the list refreshes, never written anywhere.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { agentKeysApi } from "@/api/panel";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { DataTable, exportFileName, extractionStamp, type Column } from "@/ui/table";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { RevokeConfirm } from "@/ui/widgets/revoke-confirm";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { WriteError } from "@/ui/widgets/write-error";
import { personalKeysQuery, workspaceKeysQuery } from "./agent-queries";
import {
  canPropose,
  DEFAULT_LIFETIME,
  HISTORY_CLEANUP_COMMAND,
  KEY_STATES,
  keyMask,
  lastUseSortValue,
  LIFETIMES,
  personalIssueBody,
  personalKeyState,
  readIssuedPersonal,
  readIssuedWorkspace,
  relativeUseText,
  scopeLabel,
  SETX_COMMAND,
  workspaceKeyState,
  workspaceNameValid,
  type IssuedKey,
  type KeyState,
  type PersonalKey,
  type WorkspaceKey,
} from "./agent-rules";
import { CommandBlock, CopyButton } from "./copy-button";
import { agentKeyKeys } from "./keys";

function LifetimeSelect({ value, onChange }: { value: number; onChange: (days: number) => void }) {
  const id = useId();
  return (
    <div className="flex items-center gap-2">
      <label htmlFor={id} className="font-mono text-label text-muted uppercase">
        Expira em
      </label>
      <Select id={id} value={String(value)} onChange={(event) => onChange(Number(event.target.value))}>
        {LIFETIMES.map((l) => (
          <option key={l.days} value={l.days}>
            {l.label}
          </option>
        ))}
      </Select>
    </div>
  );
}

function StateBadge({ state }: { state: KeyState }) {
  return <StatusBadge tone={KEY_STATES[state].tone}>{KEY_STATES[state].label}</StatusBadge>;
}

function Scopes({ scopes }: { scopes: string[] }) {
  return (
    <span className="flex flex-wrap gap-1">
      {scopes.map((s) => (
        <StatusBadge key={s}>{scopeLabel(s)}</StatusBadge>
      ))}
    </span>
  );
}

function IssuedValue({ issued, copyLabel, onAgain }: { issued: IssuedKey; copyLabel: string; onAgain: () => void }) {
  return (
    <div className="mt-3 flex flex-col gap-2" data-issued-key="">
      <div className="flex items-center gap-3">
        <StatusBadge tone="positive">Chave emitida</StatusBadge>
        <Button size="sm" variant="secondary" onClick={onAgain}>
          Emitir outra
        </Button>
      </div>
      <p className="font-mono text-label text-muted uppercase">Chave (mostrada só agora)</p>
      <code data-key-value="" className="break-all rounded border border-line bg-surface-2 p-2 font-mono text-body text-ink">
        {issued.value}
      </code>
      <CopyButton text={issued.value} label={copyLabel} />
      {issued.warning && <p className="text-body text-warning">{issued.warning}</p>}
    </div>
  );
}

export function PersonalIssueCard({ role }: { role: string | undefined }) {
  const queryClient = useQueryClient();
  const [days, setDays] = useState(DEFAULT_LIFETIME);
  const [propose, setPropose] = useState(false);
  const [issued, setIssued] = useState<IssuedKey | null>(null);
  const proposeId = useId();
  const issue = useMutation({
    mutationFn: () => agentKeysApi.issueMcpToken(personalIssueBody(days, propose, role)).then(readIssuedPersonal),
    onSuccess: (key) => {
      setIssued(key);
      void queryClient.invalidateQueries({ queryKey: agentKeyKeys.personal() });
    },
  });
  return (
    <Card data-personal-issue="" aria-labelledby="emitir-chave">
      <h2 id="emitir-chave" className="text-heading text-ink">
        Emitir nova chave
      </h2>
      <p className="mt-1 text-body text-muted">Esta chave conecta um agente de IA a este workspace e pertence só a você.</p>
      {issued ? (
        <>
          <IssuedValue issued={issued} copyLabel="Copiar chave" onAgain={() => (issue.reset(), setIssued(null))} />
          <section className="mt-3" aria-labelledby="passo-1">
            <h3 id="passo-1" className="text-body font-medium text-ink">
              Passo 1 — definir a variável de ambiente no Windows
            </h3>
            <p className="text-body text-muted">
              Copie a chave primeiro; depois cole o comando abaixo no PowerShell e abra um terminal novo. O comando lê a chave da área de transferência: nunca
              digite nem cole a chave direto no comando.
            </p>
            <CommandBlock text={SETX_COMMAND} copyLabel="Copiar comando setx" />
            <details className="mt-2">
              <summary className="cursor-pointer text-body text-ink">Já colei a chave em algum comando por engano?</summary>
              <p className="mt-1 text-body text-muted">Apague o histórico do PowerShell, onde a chave ficou gravada, e revogue esta chave abaixo.</p>
              <CommandBlock text={HISTORY_CLEANUP_COMMAND} copyLabel="Copiar comando de limpeza" />
            </details>
            <p className="mt-2 text-body text-ink">
              {`Expira em ${formatDateTime(issued.expiresAt)}. Escopos: ${issued.scopes.map(scopeLabel).join(", ")}. Passo 2 é colar o comando do agente escolhido, mais abaixo nesta tela.`}
            </p>
          </section>
        </>
      ) : (
        <div className="mt-3 flex flex-col gap-3">
          <LifetimeSelect value={days} onChange={setDays} />
          {canPropose(role) && (
            <div className="flex items-start gap-2">
              <input id={proposeId} type="checkbox" checked={propose} onChange={(event) => setPropose(event.target.checked)} className="mt-1" />
              <label htmlFor={proposeId} className="text-body text-ink">
                Permitir que o agente proponha operações (<code className="font-mono">operations:propose</code>). Sem isto, a chave só lê dados. Em nenhum caso a
                chave executa uma operação sozinha — aprovar continua exigindo um humano na tela do Quorvane.
              </label>
            </div>
          )}
          <div>
            <Button disabled={issue.isPending} onClick={() => issue.mutate()}>
              {issue.isPending ? "Emitindo…" : "Emitir chave"}
            </Button>
          </div>
          {issue.isError && <WriteError error={issue.error} />}
        </div>
      )}
    </Card>
  );
}

export function PersonalKeysCard() {
  const queryClient = useQueryClient();
  const keys = useQuery(personalKeysQuery());
  const [revoking, setRevoking] = useState<PersonalKey | null>(null);
  const now = Date.now();
  const columns: Column<PersonalKey>[] = [
    { key: "hint", header: "Chave", cell: (k) => <span className="font-mono">{keyMask(k.tokenHint)}</span>, exportValue: (k) => k.tokenHint },
    { key: "scopes", header: "Escopos", cell: (k) => <Scopes scopes={k.scopes} />, exportValue: (k) => k.scopes.join(" ") },
    { key: "state", header: "Status", cell: (k) => <StateBadge state={personalKeyState(k, now)} />, exportValue: (k) => KEY_STATES[personalKeyState(k, now)].label },
    { key: "expires", header: "Expira em", cell: (k) => formatDateTime(k.expiresAt), sort: (k) => lastUseSortValue(k.expiresAt), exportValue: (k) => k.expiresAt ?? "" },
    { key: "used", header: "Último uso", cell: (k) => relativeUseText(k.lastUsedAt, now), sort: (k) => lastUseSortValue(k.lastUsedAt), exportValue: (k) => k.lastUsedAt ?? "" },
    {
      key: "revoke",
      header: "",
      cell: (k) =>
        personalKeyState(k, now) === "active" && (
          <Button size="sm" variant="secondary" aria-label={`Revogar ${keyMask(k.tokenHint)}`} onClick={() => setRevoking(k)}>
            Revogar
          </Button>
        ),
    },
  ];
  return (
    <Card data-personal-keys="" aria-labelledby="suas-chaves">
      <h2 id="suas-chaves" className="text-heading text-ink">
        Suas chaves
      </h2>
      <p className="mt-1 text-body text-muted">Hint, escopos, expiração e último uso — só as suas, nunca as de outro membro da consultoria.</p>
      <div className="mt-3">
        <QueryState
          query={keys}
          loadingLabel="Carregando chaves…"
          isEmpty={(list) => list.rows.length === 0 && list.leftOut === 0}
          emptyTitle="Nenhuma chave emitida ainda"
          emptyDescription="Emita uma chave acima para conectar um agente de IA a este workspace."
        >
          {({ rows, leftOut }) => (
            <>
            <DataTable
              columns={columns}
              rows={rows}
              rowKey={(k) => k.id}
              minWidthClassName="min-w-[760px]"
              emptyState={{ title: "Nenhuma chave emitida ainda" }}
              exportFilename={exportFileName(["chaves-mcp", extractionStamp()])}
            />
            <LeftOutNote count={leftOut} />
            </>
          )}
        </QueryState>
      </div>
      {revoking && (
        <RevokeConfirm
          key={revoking.id}
          question={`Revogar a chave ${keyMask(revoking.tokenHint)}? Ela deixa de funcionar na próxima chamada do agente — não tem desfazer, só emitir uma nova.`}
          revoke={async () => {
            await agentKeysApi.revokeMcpToken(revoking.id);
            await queryClient.invalidateQueries({ queryKey: agentKeyKeys.personal() });
          }}
          onDone={() => setRevoking(null)}
        />
      )}
    </Card>
  );
}

export function WorkspaceKeysSection({ allowed }: { allowed: boolean }) {
  if (!allowed) {
    return (
      <Card data-workspace-keys="refused" aria-labelledby="chave-workspace">
        <h2 id="chave-workspace" className="text-heading text-ink">
          Só o dono ou um administrador emite esta chave
        </h2>
        <p className="mt-1 text-body text-muted">
          A chave do GPT privado alcança todas as contas da consultoria, então só quem administra o workspace pode emiti-la. Peça ao dono ou a um administrador. A
          sua chave pessoal, acima, continua disponível.
        </p>
      </Card>
    );
  }
  return (
    <div className="flex flex-col gap-4">
      <WorkspaceIssueCard />
      <WorkspaceKeysCard />
    </div>
  );
}

function WorkspaceIssueCard() {
  const queryClient = useQueryClient();
  const [name, setName] = useState("GPT privado");
  const [days, setDays] = useState(DEFAULT_LIFETIME);
  const [issued, setIssued] = useState<IssuedKey | null>(null);
  const nameId = useId();
  const issue = useMutation({
    mutationFn: () => agentKeysApi.issueWorkspaceApiKey({ name: name.trim(), expiresDays: days }).then(readIssuedWorkspace),
    onSuccess: (key) => {
      setIssued(key);
      void queryClient.invalidateQueries({ queryKey: agentKeyKeys.workspace() });
    },
  });
  return (
    <Card data-workspace-issue="" aria-labelledby="chave-workspace">
      <h2 id="chave-workspace" className="text-heading text-ink">
        Chave do GPT privado (workspace)
      </h2>
      <p className="mt-1 text-body text-muted">
        Autentica as GPT Actions no ChatGPT. Somente leitura, do workspace inteiro — e o valor completo aparece uma única vez, no momento da emissão.
      </p>
      <p className="mt-1 text-body text-muted">Ela nunca propõe, aprova nem executa operação alguma.</p>
      {issued ? (
        <>
          <IssuedValue issued={issued} copyLabel="Copiar chave do GPT privado" onAgain={() => (issue.reset(), setIssued(null))} />
          <p className="mt-2 text-body text-ink">
            {`Expira em ${issued.expiresAt ? formatDateTime(issued.expiresAt) : "sem prazo definido"}. O passo a passo de onde colar esta chave no ChatGPT está no guia, mais abaixo nesta tela.`}
          </p>
        </>
      ) : (
        <div className="mt-3 flex flex-col gap-3">
          <div className="flex flex-col gap-1">
            <label htmlFor={nameId} className="font-mono text-label text-muted uppercase">
              Nome desta chave
            </label>
            <Input id={nameId} value={name} maxLength={120} onChange={(event) => setName(event.target.value)} className="max-w-sm" />
            <p className="text-caption text-muted">O nome serve só para a lista abaixo; ele não vai para o ChatGPT.</p>
          </div>
          <LifetimeSelect value={days} onChange={setDays} />
          <div>
            <Button disabled={issue.isPending || !workspaceNameValid(name)} onClick={() => issue.mutate()}>
              {issue.isPending ? "Emitindo…" : "Emitir chave do GPT privado"}
            </Button>
          </div>
          {issue.isError && <WriteError error={issue.error} />}
        </div>
      )}
    </Card>
  );
}

function WorkspaceKeysCard() {
  const queryClient = useQueryClient();
  const keys = useQuery(workspaceKeysQuery(true));
  const [revoking, setRevoking] = useState<WorkspaceKey | null>(null);
  const now = Date.now();
  const columns: Column<WorkspaceKey>[] = [
    { key: "name", header: "Nome", cell: (k) => k.name, sort: (k) => k.name },
    { key: "hint", header: "Chave", cell: (k) => <span className="font-mono">{keyMask(k.keyHint)}</span>, exportValue: (k) => k.keyHint },
    { key: "scopes", header: "Escopos", cell: (k) => <Scopes scopes={k.scopes} /> },
    { key: "state", header: "Status", cell: (k) => <StateBadge state={workspaceKeyState(k, now)} /> },
    { key: "expires", header: "Expira em", cell: (k) => (k.expiresAt ? formatDateTime(k.expiresAt) : "sem prazo"), sort: (k) => lastUseSortValue(k.expiresAt) },
    { key: "used", header: "Último uso", cell: (k) => relativeUseText(k.lastUsedAt, now), sort: (k) => lastUseSortValue(k.lastUsedAt) },
    {
      key: "revoke",
      header: "",
      cell: (k) =>
        workspaceKeyState(k, now) === "active" && (
          <Button size="sm" variant="secondary" aria-label={`Revogar ${keyMask(k.keyHint)}`} onClick={() => setRevoking(k)}>
            Revogar
          </Button>
        ),
    },
  ];
  return (
    <Card data-workspace-keys="" aria-labelledby="chaves-gpt">
      <h2 id="chaves-gpt" className="text-heading text-ink">
        Chaves do GPT privado
      </h2>
      <div className="mt-3">
        <QueryState
          query={keys}
          loadingLabel="Carregando chaves do GPT privado…"
          isEmpty={(list) => list.rows.length === 0 && list.leftOut === 0}
          emptyTitle="Nenhuma chave do GPT privado emitida ainda"
          emptyDescription="Emita uma acima para conectar um GPT privado do ChatGPT a este workspace."
        >
          {({ rows, leftOut }) => (
            <>
              <DataTable columns={columns} rows={rows} rowKey={(k) => k.id} minWidthClassName="min-w-[860px]" emptyState={{ title: "Nenhuma chave do GPT privado emitida ainda" }} />
              <LeftOutNote count={leftOut} />
            </>
          )}
        </QueryState>
      </div>
      {revoking && (
        <RevokeConfirm
          key={revoking.id}
          question={`Revogar a chave ${keyMask(revoking.keyHint)}? Ela deixa de funcionar na próxima chamada do GPT — não tem desfazer, só emitir uma nova.`}
          revoke={async () => {
            await agentKeysApi.revokeWorkspaceApiKey(revoking.id);
            await queryClient.invalidateQueries({ queryKey: agentKeyKeys.workspace() });
          }}
          onDone={() => setRevoking(null)}
        />
      )}
    </Card>
  );
}
