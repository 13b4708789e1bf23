# The text matcher benchmark.
