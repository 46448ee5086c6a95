// The frame of a screen that belongs to one account: a skeleton while the accounts load, their
// failure, a sentence when none is connected, else the screen with the account picker to hand.
import type { ReactNode } from "react";
import { useSelectedAccount } from "@/core/selected-account";
import { EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { AccountPicker } from "./account-picker";
import type { Account } from "./vocabulary";

export interface AccountGateProps {
  screen: string;
  skeleton: ReactNode;
  // The screen's header while there is no account to pick; the screen draws its own, with the picker.
  header: ReactNode;
  noAccount: { title: string; description: string };
  children: (account: Account, accountSelector: ReactNode) => ReactNode;
}

export function AccountGate({ screen, skeleton, header, noAccount, children }: AccountGateProps) {
  const { accounts, isLoading, isError, error, selectedAccount, selectAccount } = useSelectedAccount();
  return (
    <div className="flex flex-col gap-6" data-screen={screen}>
      {isLoading ? (
        skeleton
      ) : isError ? (
        <>
          {header}
          <LoadErrorCard error={error} />
        </>
      ) : !selectedAccount ? (
        <>
          {header}
          <EmptyState title={noAccount.title} description={noAccount.description} />
        </>
      ) : (
        children(selectedAccount, <AccountPicker accounts={accounts} selectedId={selectedAccount.id} onChange={selectAccount} />)
      )}
    </div>
  );
}
