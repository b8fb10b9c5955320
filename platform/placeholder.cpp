// placeholder so the platform library is never empty
