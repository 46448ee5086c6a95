// "Brain": the consultant's notes, end-to-end encrypted on the panel's server. The screen decides
// once per visit whether to create the vault, ask for the phrase or open it with the key kept in
// this browser.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useMemo, useRef, useState } from "react";
import { DEFAULT_ERROR_MESSAGE, toApiError } from "@/api/errors";
import { identityQuery } from "@/core/identity-queries";
import { removeBrainVaultData } from "@/core/session";
import { Card, CardTitle } from "@/ui/widgets/card";
import { PageHeader } from "@/ui/widgets/page-header";
import { CreateCard, PhraseCard, UnlockCard } from "./access-cards";
import { brainVaultKeys } from "./keys";
import { createVault, enterVault, unlockVault, type VaultAccess } from "./vault-access";
import { generateRecoveryPhrase } from "./vault-crypto";
import { sessionDatabase, vaultDatabase } from "./vault-db";
import { brainVaultQuery } from "./vault-queries";
import { failureMessage } from "./vault-rules";
import { ensureVault, type VaultRecord } from "./vault-server";
import { endSession, type VaultOwner } from "./vault-session";
import { VaultWorkspace } from "./vault-workspace";

const ACCESS: VaultAccess = {
  vaultDb: vaultDatabase(),
  sessionDb: sessionDatabase(),
  removeAll: () => removeBrainVaultData(),
  ensure: ensureVault,
};

type ScreenState =
  | { kind: "carregando" }
  | { kind: "criar" }
  | { kind: "revelar-frase"; phrase: string }
  | { kind: "desbloquear"; notice?: string }
  | { kind: "desbloqueado"; key: CryptoKey };

function VaultBody({ owner, record }: { owner: VaultOwner; record: VaultRecord | null }) {
  const queryClient = useQueryClient();
  const [state, setState] = useState<ScreenState>({ kind: "carregando" });
  const decided = useRef(false);

  useEffect(() => {
    if (decided.current) return;
    decided.current = true;
    enterVault(ACCESS, owner, record, Date.now()).then(setState, (error: unknown) =>
      setState(record ? { kind: "desbloquear", notice: failureMessage(error, DEFAULT_ERROR_MESSAGE) } : { kind: "criar" }),
    );
  }, [owner, record]);

  const refetchVault = async (answer: VaultRecord) => {
    queryClient.setQueryData(brainVaultKeys.vault(), answer);
    await queryClient.invalidateQueries({ queryKey: brainVaultKeys.vault() });
  };

  switch (state.kind) {
    case "carregando":
      return (
        <p role="status" className="text-caption text-muted">
          Carregando…
        </p>
      );
    case "criar":
      return <CreateCard onGenerate={() => setState({ kind: "revelar-frase", phrase: generateRecoveryPhrase() })} />;
    case "revelar-frase":
      return (
        <PhraseCard
          phrase={state.phrase}
          onConfirmed={async () => {
            const outcome = await createVault(ACCESS, owner, state.phrase, Date.now);
            setState(
              outcome.kind === "desbloqueado" ? { kind: "desbloqueado", key: outcome.key } : { kind: "desbloquear", notice: outcome.notice },
            );
            await refetchVault(outcome.record);
          }}
        />
      );
    case "desbloquear":
      return (
        <UnlockCard
          key={state.notice ?? ""}
          notice={state.notice}
          onUnlock={async (phrase) => {
            if (!record) throw new Error("Não foi possível desbloquear o Brain.");
            const outcome = await unlockVault(ACCESS, owner, record, phrase, Date.now);
            if (!outcome.ok) return outcome.message;
            setState({ kind: "desbloqueado", key: outcome.key });
            return null;
          }}
        />
      );
    case "desbloqueado":
      return (
        <VaultWorkspace
          vaultKey={state.key}
          owner={owner}
          onExit={() => {
            void endSession(ACCESS.sessionDb).finally(() => setState({ kind: "desbloquear" }));
          }}
        />
      );
  }
}

export function BrainVaultScreen() {
  const identity = useQuery(identityQuery());
  const userId = identity.data?.user?.id;
  const consultancyId = identity.data?.consultancy.id ?? identity.data?.consultancy.slug ?? "";
  const owner = useMemo<VaultOwner | null>(() => (userId ? { userId, consultancyId } : null), [userId, consultancyId]);
  const vault = useQuery(brainVaultQuery(owner !== null));

  if (vault.isError && vault.data === undefined) {
    return (
      <div className="flex flex-col gap-6" data-screen="brain-vault">
        <PageHeader title="Brain" description="Suas notas cifradas de ponta a ponta, sincronizadas entre dispositivos." />
        <Card kind="grade" role="alert" data-state="error" className="flex flex-col gap-2">
          <CardTitle className="text-negative">Não foi possível carregar o Brain</CardTitle>
          <p className="text-body text-ink">{toApiError(vault.error).message}</p>
        </Card>
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-6" data-screen="brain-vault">
      <PageHeader
        title="Brain"
        description="Suas notas cifradas de ponta a ponta — o servidor guarda bytes opacos, nunca o conteúdo."
        helpTopic="brain-vault"
      />
      {owner && vault.isSuccess ? (
        <VaultBody owner={owner} record={vault.data} />
      ) : (
        <p role="status" className="text-caption text-muted">
          Carregando…
        </p>
      )}
    </div>
  );
}
