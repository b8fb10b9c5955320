/* count-down from 10^8.  Run: swipl -q -g main -t halt count_long.pl */
count(N) :- ( 0 < N -> M is N - 1, count(M) ; true ).
main :- count(100000000), write(done), nl.
