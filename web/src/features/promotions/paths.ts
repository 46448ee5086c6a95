// Addresses of the promotion screens. A promotion id is data: it goes into the address encoded,
// so "DEAL#77" opens DEAL#77 and not DEAL with a fragment.
export const PROMOTIONS_PATH = "/promotions";
export const campaignPath = (promotionId: string) => `${PROMOTIONS_PATH}/campaigns/${encodeURIComponent(promotionId)}`;
export const availableCampaignPath = (promotionId: string) => `${PROMOTIONS_PATH}/available-campaigns/${encodeURIComponent(promotionId)}`;
