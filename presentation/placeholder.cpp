// placeholder so the presentation library is never empty
