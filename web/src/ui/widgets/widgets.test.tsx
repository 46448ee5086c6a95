import type { ReactNode } from "react";
import { renderToStaticMarkup } from "react-dom/server";
import { MemoryRouter } from "react-router";
import { describe, expect, it } from "vitest";
import { ApiError } from "@/api/errors";
import { Button } from "./button";
import { Card, LoadErrorCard } from "./card";
import { ChatMessageBubble, chatErrorKind, messageCaption } from "./chat-bubble";
import { PageHeader } from "./page-header";

const render = (node: ReactNode) => renderToStaticMarkup(<MemoryRouter>{node}</MemoryRouter>);

describe("chat message", () => {
  it.each([
    ["ai_credits_insufficient", "credits_insufficient"],
    ["ai_budget_exceeded", "budget_exceeded"],
    ["ai_chat_unavailable", "chat_unavailable"],
    ["ai_chat_request_conflict", "conflict"],
    ["rate_limited", "unknown"],
    ["constructor", "unknown"],
    [undefined, "unknown"],
  ])("error kind of %s", (code, kind) => {
    expect(chatErrorKind(code)).toBe(kind);
  });

  it.each([
    ["pending", true, "GPT", 2, "Enviando…"],
    ["model and credits", false, "Quorvane Pro", 1.5, "Quorvane Pro · 1,5 crédito(s)"],
    ["no credits used", false, "Quorvane", 0, "Quorvane"],
    ["nothing known", false, null, null, ""],
  ])("caption: %s", (_name, pending, model, credits, caption) => {
    expect(messageCaption(pending as boolean, model as string | null, credits as number | null)).toBe(caption);
  });

  it("shows the thinking indicator for an empty answer and the retry only when possible", () => {
    const thinking = render(<ChatMessageBubble role="assistant" text="" />);
    expect(thinking).toContain("Quorvane está pensando");
    const failed = render(<ChatMessageBubble role="assistant" text="parcial" error={{ message: "Sem créditos.", canRetry: true }} onRetry={() => {}} />);
    expect(failed).toContain("Sem créditos.");
    expect(failed).toContain("Tentar novamente");
    const final = render(<ChatMessageBubble role="assistant" text="ok" error={{ message: "Falhou.", canRetry: false }} onRetry={() => {}} />);
    expect(final).not.toContain("Tentar novamente");
    const user = render(<ChatMessageBubble role="user" text={"linha 1\n**não é negrito**"} />);
    expect(user).toContain("Você");
    expect(user).toContain("linha 1\n**não é negrito**");
  });
});

describe("cards and header", () => {
  it("writes the error's status and code, with the parts present", () => {
    expect(render(<LoadErrorCard error={new ApiError("Falhou.", { status: 503, code: "unavailable" })} />)).toContain(">503 · unavailable<");
    expect(render(<LoadErrorCard error={new ApiError("Falhou.", { code: "x" })} />)).toContain(">x<");
    const plain = render(<LoadErrorCard error="Sem rede." />);
    expect(plain).toContain("Não foi possível carregar");
    expect(plain).toContain("Sem rede.");
    expect(plain).not.toContain("font-mono");
  });

  it("gives a grade card without signal no left border, and an active card an accent top", () => {
    expect(render(<Card kind="grade" signal="nada" />)).not.toContain("border-l-2");
    expect(render(<Card kind="grade" signal="exigeAcaoAgora" />)).toContain("border-l-negative");
    expect(render(<Card active />)).toContain("border-t-accent");
    expect(render(<Card kind="eleito" active />)).not.toContain("border-t-accent");
  });

  it("orders freshness, account selector, actions and help on the right", () => {
    const html = render(
      <PageHeader
        title="Vendas"
        freshness={{ text: "há 5 min", tone: "warning" }}
        accountSelector={<i>conta</i>}
        actions={<b>ação</b>}
        helpTopic="vendas"
      />,
    );
    const order = ["há 5 min", "<i>conta</i>", "<b>ação</b>", 'href="/ajuda#vendas"'].map((part) => html.indexOf(part));
    expect(order.every((index) => index > 0)).toBe(true);
    expect([...order].sort((a, b) => a - b)).toEqual(order);
    expect(html).toContain('aria-label="Ajuda sobre esta tela"');
    expect(html).toMatch(/class="[^"]*text-warning[^"]*">há 5 min/);
  });

  it("makes buttons of type button unless told", () => {
    expect(render(<Button>a</Button>)).toContain('type="button"');
    expect(render(<Button type="submit">a</Button>)).toContain('type="submit"');
  });
});
