# The headless search tool sorvane-search.
