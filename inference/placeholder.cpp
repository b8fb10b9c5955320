// placeholder so the inference library is never empty
