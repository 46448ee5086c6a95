// The cards that lead to the key: creating the vault, the phrase shown once and confirmed, and
// unlocking with the phrase.
import { useMemo, useState, type ReactNode } from "react";
import { DEFAULT_ERROR_MESSAGE } from "@/api/errors";
import { Button } from "@/ui/widgets/button";
import { Card, CardTitle } from "@/ui/widgets/card";
import { Input, Textarea } from "@/ui/widgets/fields";
import { askedPositions, CONFIRMATION_MISMATCH, confirmationMatches, failureMessage } from "./vault-rules";

function Alert({ children }: { children: ReactNode }) {
  return (
    <p role="alert" data-vault-error="" className="text-caption text-negative">
      {children}
    </p>
  );
}

export function CreateCard({ onGenerate }: { onGenerate: () => void }) {
  return (
    <Card kind="grade" data-vault-state="criar" className="flex max-w-2xl flex-col gap-3">
      <CardTitle>Criar o Brain online deste workspace</CardTitle>
      <p className="text-body text-ink">
        Suas notas ficam cifradas com uma chave que só existe no seu dispositivo, derivada de uma frase de 12 palavras. O Quorvane nunca vê o
        conteúdo em claro — nem nós conseguimos lê-lo.
      </p>
      <div>
        <Button onClick={onGenerate}>Gerar minha frase de recuperação</Button>
      </div>
    </Card>
  );
}

export function PhraseCard({ phrase, onConfirmed }: { phrase: string; onConfirmed: () => Promise<void> }) {
  const words = useMemo(() => phrase.split(" "), [phrase]);
  const positions = useMemo(() => askedPositions(words.length), [words]);
  const [mode, setMode] = useState<"mostrar" | "confirmar">("mostrar");
  const [answers, setAnswers] = useState<Record<number, string>>({});
  const [error, setError] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);

  const confirm = async () => {
    if (!confirmationMatches(words, answers, positions)) {
      setError(CONFIRMATION_MISMATCH);
      return;
    }
    setError(null);
    setCreating(true);
    try {
      await onConfirmed();
    } catch (failure) {
      setError(failureMessage(failure, DEFAULT_ERROR_MESSAGE));
      setCreating(false);
    }
  };

  if (mode === "mostrar") {
    return (
      <Card
        kind="grade"
        data-vault-state="revelar-frase"
        data-phrase-mode="mostrar"
        className="flex max-w-3xl flex-col gap-4 border-2 border-negative"
      >
        <CardTitle>Sua frase de recuperação — anote agora</CardTitle>
        <p className="text-body text-ink">
          Estas 12 palavras são a ÚNICA chave do seu Brain. O Quorvane nunca as vê nem consegue mostrá-las de novo — se você perder esta
          frase e perder o acesso a todos os dispositivos onde o Brain já foi desbloqueado,{" "}
          <strong>o conteúdo é irrecuperável, sem exceção</strong>. Não é uma senha de conta: recuperar o login não devolve o Brain.
        </p>
        <ol className="grid grid-cols-3 gap-2 md:grid-cols-4" data-phrase-words="">
          {words.map((word, i) => (
            <li key={i} className="flex items-baseline gap-2 rounded-sm border border-line px-3 py-2 font-mono text-body text-ink">
              <span className="text-caption text-muted">{i + 1}.</span>
              <span data-word="">{word}</span>
            </li>
          ))}
        </ol>
        <p className="text-body text-muted">
          Escreva estas palavras num papel ou num gerenciador de senhas, na ordem mostrada. Depois de continuar, vamos pedir que você confirme
          algumas delas — é a única forma de garantir que você de fato as guardou.
        </p>
        <div>
          <Button onClick={() => setMode("confirmar")}>Já anotei — confirmar</Button>
        </div>
      </Card>
    );
  }

  return (
    <Card kind="grade" data-vault-state="revelar-frase" data-phrase-mode="confirmar" className="flex max-w-2xl flex-col gap-4">
      <CardTitle>Confirme que você anotou a frase</CardTitle>
      <p className="text-body text-ink">
        Digite exatamente as palavras abaixo, do jeito que você as anotou. Isto não é um teste de memória — é a prova de que você tem a frase
        guardada em algum lugar antes de seguir em frente.
      </p>
      <form
        className="flex flex-col gap-3"
        onSubmit={(event) => {
          event.preventDefault();
          if (!creating) void confirm();
        }}
      >
        {positions.map((position) => (
          <label key={position} className="flex max-w-xs flex-col gap-1">
            <span className="text-caption text-muted">{`Palavra nº ${position}`}</span>
            <Input
              autoComplete="off"
              autoCapitalize="none"
              autoCorrect="off"
              spellCheck={false}
              value={answers[position] ?? ""}
              onChange={(event) => setAnswers((current) => ({ ...current, [position]: event.target.value }))}
            />
          </label>
        ))}
        {error !== null && <Alert>{error}</Alert>}
        {creating && (
          <p role="status" className="text-caption text-muted">
            Criando o vault…
          </p>
        )}
        <div className="flex flex-wrap items-center gap-4">
          <Button variant="secondary" disabled={creating} onClick={() => setMode("mostrar")}>
            Ver a frase de novo
          </Button>
          <Button type="submit" disabled={creating}>
            Confirmar
          </Button>
        </div>
      </form>
    </Card>
  );
}

export function UnlockCard({ notice, onUnlock }: { notice?: string; onUnlock: (phrase: string) => Promise<string | null> }) {
  const [phrase, setPhrase] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(notice ?? null);

  const unlock = async () => {
    setBusy(true);
    setError(null);
    try {
      const refusal = await onUnlock(phrase);
      if (refusal === null) setPhrase("");
      setError(refusal);
    } catch (failure) {
      setError(failureMessage(failure, "Não foi possível desbloquear o Brain."));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Card kind="grade" data-vault-state="desbloquear" className="flex max-w-2xl flex-col gap-3">
      <CardTitle>Desbloquear o Brain</CardTitle>
      <p className="text-body text-ink" id="vault-unlock-help">
        Digite as 12 palavras da sua frase de recuperação, separadas por espaço. Frase errada não apaga nada — tente quantas vezes precisar.
      </p>
      <form
        className="flex flex-col gap-3"
        onSubmit={(event) => {
          event.preventDefault();
          if (!busy) void unlock();
        }}
      >
        <Textarea
          rows={3}
          aria-label="Frase de recuperação"
          aria-describedby="vault-unlock-help"
          placeholder="palavra1 palavra2 palavra3 …"
          autoComplete="off"
          autoCapitalize="none"
          autoCorrect="off"
          spellCheck={false}
          className="font-mono [field-sizing:fixed]"
          value={phrase}
          onChange={(event) => setPhrase(event.target.value)}
        />
        {error !== null && <Alert>{error}</Alert>}
        <div>
          <Button type="submit" disabled={busy}>
            {busy ? "Verificando…" : "Desbloquear"}
          </Button>
        </div>
      </form>
    </Card>
  );
}
