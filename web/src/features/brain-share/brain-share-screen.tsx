// "Brain Share": folders of notes and images sent between consultants' devices, encrypted on the
// sending device and decrypted only on a receiving one. The server relays opaque bytes.
import { useQuery } from "@tanstack/react-query";
import { identityQuery } from "@/core/identity-queries";
import { SectionBoundary } from "@/ui/error-boundary";
import { PageHeader } from "@/ui/widgets/page-header";
import { DevicesSection } from "./devices-section";
import { FoldersSection } from "./folders-section";
import { InboxSection } from "./inbox-section";
import { LinksSection } from "./links-section";
import { SendSection } from "./send-section";

export function BrainShareScreen() {
  const identity = useQuery(identityQuery());
  return (
    <div className="flex flex-col gap-6" data-screen="brain-share">
      <PageHeader title="Brain Share" description="Compartilhamento de conhecimento cifrado ponta a ponta entre consultores." helpTopic="brain-share" />
      {/* Each section draws on its own: one that fails leaves the others in place. */}
      <SectionBoundary>
        <DevicesSection />
      </SectionBoundary>
      <SectionBoundary>
        <LinksSection role={identity.data?.user.role} />
      </SectionBoundary>
      <SectionBoundary>
        <SendSection />
      </SectionBoundary>
      <SectionBoundary>
        <InboxSection />
      </SectionBoundary>
      <SectionBoundary>
        <FoldersSection />
      </SectionBoundary>
    </div>
  );
}
