/* Start-up: one fact, one call, one line of output; the run is all
   start-up (loading the program included).
   Run: swipl -q -g main -t halt startup.pl */

ready(done).

main :-
    ready(X),
    write(X), nl.
