/* The five-houses puzzle: five houses in a row, each of one colour, its
   owner of one nation, with one pet, one drink and one brand of smoke.
   A house is h(Colour, Nation, Pet, Drink, Smoke); the street is a list
   of five houses, and each clue unifies a house pattern, mostly
   anonymous variables, with a member of the street or with two
   neighbours. Solved ITERATIONS times by a count-down loop (each under
   double negation), then once more for the answer line.
   Run: swipl -q -g main -t halt puzzle.pl */

/* a house of the street (member/2 is built into GNU Prolog) */
house(H, [H|_]).
house(H, [_|T]) :- house(H, T).

/* R is the right-hand neighbour of L */
right_of(R, L, [L, R|_]).
right_of(R, L, [_|T]) :- right_of(R, L, T).

/* A and B are neighbours */
next_to(A, B, [A, B|_]).
next_to(A, B, [B, A|_]).
next_to(A, B, [_|T]) :- next_to(A, B, T).

/* the Norwegian lives in the first house, milk is drunk in the middle */
street([h(_, norwegian, _, _, _), _, h(_, _, _, milk, _), _, _]).

solve(S) :-
    street(S),
    house(h(red, english, _, _, _), S),
    house(h(_, spanish, dog, _, _), S),
    house(h(green, _, _, coffee, _), S),
    house(h(_, ukrainian, _, tea, _), S),
    right_of(h(green, _, _, _, _), h(ivory, _, _, _, _), S),
    house(h(_, _, snails, _, oldgold), S),
    house(h(yellow, _, _, _, kools), S),
    next_to(h(_, _, _, _, chesterfield), h(_, _, fox, _, _), S),
    next_to(h(_, _, _, _, kools), h(_, _, horse, _, _), S),
    house(h(_, _, _, juice, luckystrike), S),
    house(h(_, japanese, _, _, parliament), S),
    next_to(h(_, norwegian, _, _, _), h(blue, _, _, _, _), S),
    house(h(_, _, zebra, _, _), S),
    house(h(_, _, _, water, _), S).

/* deterministic loop written with if-then-else, no cut */
bench(N) :-
    (   0 < N
    ->  \+ \+ solve(_),
        M is N - 1,
        bench(M)
    ;   true
    ).

iterations(1000).

main :-
    iterations(N),
    bench(N),
    solve(S),
    write(puzzle(N, S)), nl.
