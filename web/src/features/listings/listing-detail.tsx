// The detail under an open row: five tabs, starting at "Agora" each time a listing opens (the
// detail is drawn anew per listing).
import { useState } from "react";
import { Link } from "react-router";
import { ContentAuditResultView, useContentAudit } from "@/domain/listings/content-audit";
import { DescriptionPanel } from "@/domain/pricing/description-panel";
import { PricingPanel } from "@/domain/pricing/pricing-panel";
import { SectionTabs } from "@/domain/tabs/section-tabs";
import { Button } from "@/ui/widgets/button";
import { LoadErrorCard } from "@/ui/widgets/card";
import { HistoryTab } from "./history-tab";
import { NowTab } from "./now-tab";

type Tab = "agora" | "preco" | "descricao" | "conteudo" | "historico";

const TABS: readonly { code: Tab; label: string }[] = [
  { code: "agora", label: "Agora" },
  { code: "preco", label: "Preço" },
  { code: "descricao", label: "Descrição" },
  { code: "conteudo", label: "Conteúdo" },
  { code: "historico", label: "Histórico" },
];

function ContentTab({ accountId, itemId }: { accountId: string; itemId: string }) {
  const audit = useContentAudit(accountId);
  return (
    <div className="space-y-3" data-content-tab={itemId}>
      <p className="text-body text-ink">
        A auditoria confere título, atributos, imagens, descrição e substatus do anúncio. O score é uma aproximação do Quorvane, não o score oficial do Mercado Livre.
      </p>
      <div className="flex flex-wrap items-center gap-3">
        <Button size="sm" onClick={() => audit.mutate(itemId)} disabled={audit.isPending}>
          {audit.isPending ? "Auditando…" : audit.data ? "Auditar de novo" : "Auditar conteúdo"}
        </Button>
        <Link to="/estudio" className="text-caption text-accent-ink underline">
          Abrir o Estúdio de Anúncio
        </Link>
      </div>
      {audit.isError && <LoadErrorCard error={audit.error} bare />}
      {audit.data && !audit.isPending && <ContentAuditResultView result={audit.data} />}
    </div>
  );
}

export interface ListingDetailProps {
  accountId: string;
  itemId: string;
  meliUserId: string | null;
  catalogListing: boolean | null;
}

export function ListingDetail({ accountId, itemId, meliUserId, catalogListing }: ListingDetailProps) {
  const [tab, setTab] = useState<Tab>("agora");
  return (
    <div className="p-2" data-listing-detail={itemId}>
      <SectionTabs label="Seções do detalhe do anúncio" tabs={TABS} value={tab} onChange={setTab}>
        {tab === "agora" && <NowTab accountId={accountId} itemId={itemId} />}
        {tab === "preco" && <PricingPanel accountId={accountId} itemId={itemId} />}
        {tab === "descricao" && <DescriptionPanel accountId={accountId} itemId={itemId} />}
        {tab === "conteudo" && <ContentTab accountId={accountId} itemId={itemId} />}
        {tab === "historico" && <HistoryTab accountId={accountId} itemId={itemId} meliUserId={meliUserId} catalogListing={catalogListing} />}
      </SectionTabs>
    </div>
  );
}
