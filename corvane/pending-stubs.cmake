# Stubs that stand in for subsystems still to be built; each is replaced by the issue that
# builds its subsystem. Listed here so that a check can find what is still pending.
set(KORVEL_PENDING_STUBS
  # Stand-in pages (tools/gen_stub_pages.py writes this block)
  # End of the stand-in pages
)
