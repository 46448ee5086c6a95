// Addresses of the advertising screens. A campaign id is data: it goes into the address encoded,
// so "camp#8" opens camp#8 and not camp with a fragment.
export const ADS_PATH = "/ads";
export const campaignPath = (campaignId: string) => `${ADS_PATH}/campaigns/${encodeURIComponent(campaignId)}`;
