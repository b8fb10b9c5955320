/* nrev of a list of 3000, 11 times under double negation (about 50 M
   inferences).  Run: swipl -q -g main -t halt nrev_long.pl */
app([], L, L).
app([H|T], L, [H|R]) :- app(T, L, R).
nrev([], []).
nrev([H|T], R) :- nrev(T, RT), app(RT, [H], R).
bench(N, L) :- ( 0 < N -> \+ \+ nrev(L, _), M is N - 1, bench(M, L) ; true ).
range(K, N, L) :- ( N < K -> L = [] ; K1 is K + 1, range(K1, N, T), L = [K|T] ).
main :- range(1, 3000, L), bench(11, L), write(done), nl.
