// The Brain panel's state and actions, apart from drawing: its folder, the status last read, what
// it is busy with, the pending-update message, the reinstall question and its own last-check time.
import { toApiError } from "@/api/errors";
import type { ProvisionBrainArgs } from "@/api/transport";
import { PANEL_ORIGIN } from "@/core/panel-origin";
import { readCompanionRequired } from "@/domain/companions/companion-state";
import type { CompanionStore } from "@/domain/companions/companion-store";
import { beginActivity, isApplicationUpdateInstalling, runningCount } from "@/core/brain-activity";
import type { BrainCalls } from "./brain-calls";
import { brainCheckAllowed, lastCheckAfterFailure } from "./check-gate";
import { statusFromOperation, type BrainOperationResult, type BrainStatus } from "./status";
import type { BrainPathStore } from "./update-job";

export const DEVICE_NAME = "Quorvane Desktop";
export const QUIET_CHECK_DELAY_MS = 1_400;
export const FOLDER_DIALOG_TITLE = "Escolha onde criar a pasta quorvane-brain";

export type BrainBusy = "check" | "install" | "update" | "folder" | null;

export interface BrainPanelView {
  path: string;
  status: BrainStatus | null;
  busy: BrainBusy;
  pendingMessage: string | null;
  confirmingReinstall: boolean;
}

export interface CheckOptions {
  toasts: boolean;
  autoUpdate: boolean;
}

export class BrainPanelModel {
  private view: BrainPanelView = { path: "", status: null, busy: null, pendingMessage: null, confirmingReinstall: false };
  private listeners = new Set<() => void>();
  private timer: ReturnType<typeof setTimeout> | undefined;
  private lastCheckAt = 0;
  private storedAtOpen: string | null | undefined;
  private preparing = false;

  constructor(
    private readonly calls: BrainCalls,
    private readonly paths: BrainPathStore,
    private readonly companion: CompanionStore,
  ) {}

  getView = () => this.view;

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  lastCheck = () => this.lastCheckAt;

  private update(patch: Partial<BrainPanelView>) {
    this.view = { ...this.view, ...patch };
    for (const listener of [...this.listeners]) listener();
  }

  private setPath(path: string) {
    this.paths.store(path);
    this.update({ path });
  }

  // Busy with one thing at a time; counted page-wide so the update job waits for it.
  private async busyWith<T>(busy: Exclude<BrainBusy, null>, work: () => Promise<T>): Promise<T> {
    const release = beginActivity("brain");
    this.update({ busy });
    try {
      return await work();
    } finally {
      release();
      this.update({ busy: null });
    }
  }

  private canAct = () => this.view.busy === null && this.view.path.trim() !== "";

  // A companion-required answer about the Brain companion hands over to its notice.
  private tookOverByNotice(error: unknown): boolean {
    const required = readCompanionRequired(error);
    if (required === null || required.key !== this.companion.key) return false;
    this.companion.markRequired(required);
    return true;
  }

  private failWithToast(error: unknown) {
    if (!this.tookOverByNotice(error)) this.calls.toastError(toApiError(error).message);
  }

  // May run again after dispose when the panel is drawn anew: the folder is settled once, the
  // quiet check is scheduled for each drawing.
  async open(): Promise<void> {
    if (this.storedAtOpen === undefined) {
      this.storedAtOpen = this.paths.read();
      if (this.storedAtOpen !== null) this.update({ path: this.storedAtOpen });
    }
    if (this.storedAtOpen !== null) {
      this.dispose();
      this.timer = setTimeout(() => {
        this.timer = undefined;
        void this.check({ toasts: false, autoUpdate: false });
      }, QUIET_CHECK_DELAY_MS);
      return;
    }
    if (this.preparing) return;
    this.preparing = true;
    try {
      this.setPath(await this.calls.prepareBrainDirectory(null));
    } catch {
      // The field stays empty; "Mudar local" can still pick a place.
    }
  }

  dispose() {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }

  // True when the status was read (and any automatic update went through).
  async check({ toasts, autoUpdate }: CheckOptions): Promise<boolean> {
    if (!this.canAct()) return false;
    const path = this.view.path;
    return this.busyWith("check", async () => {
      try {
        const status = await this.calls.brainStatus(path);
        this.update({ status, pendingMessage: null });
        if (autoUpdate && status.installed && status.updateAvailable === true && !isApplicationUpdateInstalling()) {
          const result = await this.calls.updateBrain(path);
          this.update({ status: statusFromOperation(result) });
          if (result.alreadyCurrent !== true) this.calls.toastSuccess(`Brain atualizado automaticamente para ${result.coreVersion}.`);
        }
        if (toasts) this.calls.toastSuccess(this.view.status?.installed ? "Brain verificado." : "Pasta pronta para instalar.");
        return true;
      } catch (error) {
        if (!this.tookOverByNotice(error)) {
          const message = toApiError(error).message;
          this.update({ pendingMessage: message });
          if (toasts) this.calls.toastError(message);
        }
        return false;
      }
    });
  }

  verify = () => this.check({ toasts: true, autoUpdate: true });

  async automaticCheck(forced: boolean): Promise<void> {
    const allowed = brainCheckAllowed({
      path: this.view.path,
      brainOperationRunning: this.view.busy !== null || runningCount("brain") > 0,
      importRunning: runningCount("import") > 0,
      applicationUpdateInstalling: isApplicationUpdateInstalling(),
      online: this.calls.online(),
      forced,
      lastCheck: this.lastCheckAt,
      now: this.calls.now(),
    });
    if (!allowed) return;
    this.lastCheckAt = this.calls.now();
    const ok = await this.check({ toasts: false, autoUpdate: true });
    if (!ok) this.lastCheckAt = lastCheckAfterFailure(this.calls.now());
  }

  changeLocation = async (): Promise<void> => {
    if (this.view.busy !== null) return;
    let chosen: string | null;
    try {
      chosen = await this.calls.chooseFolder(FOLDER_DIALOG_TITLE);
    } catch (error) {
      this.calls.toastError(toApiError(error).message);
      return;
    }
    if (chosen === null || chosen === "") return;
    const prepared = await this.busyWith("folder", async () => {
      try {
        const path = await this.calls.prepareBrainDirectory(chosen);
        this.setPath(path);
        this.update({ status: null, confirmingReinstall: false });
        this.lastCheckAt = 0;
        return true;
      } catch (error) {
        this.calls.toastError(toApiError(error).message);
        return false;
      }
    });
    if (prepared) await this.automaticCheck(true);
  };

  install = async (): Promise<void> => {
    if (!this.canAct()) return;
    if (this.view.status === null) {
      const path = this.view.path;
      await this.busyWith("install", async () => {
        try {
          this.update({ status: await this.calls.brainStatus(path) });
        } catch {
          // Without a status the install goes ahead; the companion decides.
        }
      });
    }
    if (this.view.status?.installed) {
      this.update({ confirmingReinstall: true });
      return;
    }
    await this.provision();
  };

  confirmReinstall = () => this.provision();

  cancelReinstall = () => this.update({ confirmingReinstall: false });

  private async provision(): Promise<void> {
    if (!this.canAct()) return;
    const path = this.view.path;
    await this.busyWith("install", async () => {
      try {
        const credential = await this.calls.provisionBrainDevice(DEVICE_NAME);
        const result = await this.calls.provisionBrain({
          server: PANEL_ORIGIN,
          // The device credential goes to the program as the panel gave it.
          credential: credential as ProvisionBrainArgs["credential"],
          brainPath: path,
          deviceName: DEVICE_NAME,
        });
        this.setPath(result.root);
        this.update({ status: statusFromOperation(result), pendingMessage: null });
        this.lastCheckAt = this.calls.now();
        this.calls.toastSuccess(`Brain ${result.coreVersion} instalado com ${result.installedFiles} arquivos.`);
      } catch (error) {
        this.failWithToast(error);
      } finally {
        this.update({ confirmingReinstall: false });
      }
    });
  }

  updateNow = async (): Promise<void> => {
    if (!this.canAct()) return;
    const path = this.view.path;
    await this.busyWith("update", async () => {
      try {
        const result: BrainOperationResult = await this.calls.updateBrain(path);
        this.update({ status: statusFromOperation(result) });
        this.lastCheckAt = this.calls.now();
        this.calls.toastSuccess(
          result.alreadyCurrent === true ? `Brain já está na versão ${result.coreVersion}.` : `Brain atualizado para ${result.coreVersion}.`,
        );
      } catch (error) {
        this.failWithToast(error);
      }
    });
  };

  openFolder = async (): Promise<void> => {
    const path = this.view.path;
    if (path.trim() === "") {
      this.calls.toastError("Escolha primeiro a pasta do Brain.");
      return;
    }
    try {
      await this.calls.openLocalFolder(path);
    } catch (error) {
      this.calls.toastError(toApiError(error).message);
    }
  };
}
